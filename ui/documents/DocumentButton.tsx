// A button that prints a document: disabled while any document is under way,
// and, on the one that started it, the pages drawn so far. A document that
// was not saved says why through `notify`.
import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { Button } from "../shell/controls/Button";
import type { Notify } from "../shell/notices";
import type { DocumentRequest } from "./documentRegistry";
import { documentJobText } from "./documentJob";
import { useDocumentJob } from "./useDocumentJob";

export interface DocumentButtonProps {
  request: () => DocumentRequest | Promise<DocumentRequest>;
  notify: Notify;
  children: ReactNode;
  icon?: LucideIcon;
}

export function DocumentButton({ request, notify, children, icon }: DocumentButtonProps) {
  const job = useDocumentJob(notify);
  return (
    <Button
      type="button"
      variant="secondary"
      icon={icon}
      busy={job.mine}
      disabled={job.running}
      onClick={() => void job.start(request)}
    >
      {job.mine ? documentJobText(job.pages) : children}
    </Button>
  );
}
