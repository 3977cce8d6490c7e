import type { Ref } from "react";
import { Search } from "lucide-react";

export interface SearchBoxProps {
  value: string;
  onChange: (text: string) => void;
  placeholder?: string;
  // For a page that puts the focus back in the box (a scanner types there).
  inputRef?: Ref<HTMLInputElement>;
}

// One label around icon and input, so a press on the icon focuses the input.
export function SearchBox({ value, onChange, placeholder = "Rechercher…", inputRef }: SearchBoxProps) {
  return (
    <label className="search">
      <Search size={18} />
      <input ref={inputRef} type="text" value={value} placeholder={placeholder} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}
