import { Search } from "lucide-react";

export interface SearchBoxProps {
  value: string;
  onChange: (text: string) => void;
  placeholder?: string;
}

// One label around icon and input, so a press on the icon focuses the input.
export function SearchBox({ value, onChange, placeholder = "Rechercher…" }: SearchBoxProps) {
  return (
    <label className="search">
      <Search size={18} />
      <input type="text" value={value} placeholder={placeholder} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}
