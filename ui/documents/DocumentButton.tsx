// A button that prints a document: disabled while any document is under way,
// and, on the one that started it, the pages drawn so far.
import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { Button } from "../shell/controls/Button";
import type { DocumentRequest } from "./documentRegistry";
import { documentJobText } from "./documentJob";
import { useDocumentJob } from "./useDocumentJob";

export interface DocumentButtonProps {
  request: () => DocumentRequest | Promise<DocumentRequest>;
  children: ReactNode;
  icon?: LucideIcon;
  // Most callers of documents show nothing of a failure: it is only logged.
  onFailure?: (error: unknown) => void;
}

const logged = (error: unknown) => console.error(error);

export function DocumentButton({ request, children, icon, onFailure = logged }: DocumentButtonProps) {
  const job = useDocumentJob();
  return (
    <Button
      type="button"
      variant="secondary"
      icon={icon}
      busy={job.mine}
      disabled={job.running}
      onClick={() => void job.start(request).catch(onFailure)}
    >
      {job.mine ? documentJobText(job.pages) : children}
    </Button>
  );
}
