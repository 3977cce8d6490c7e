import type { ReactNode } from "react";

export interface PageTitleProps {
  title: string;
  subtitle?: string;
  actions?: ReactNode;
}

// The paragraph and the actions block stay even when empty, so every page
// head keeps the same height.
export function PageTitle({ title, subtitle, actions }: PageTitleProps) {
  return (
    <div className="page-title">
      <div>
        <h1>{title}</h1>
        <p>{subtitle}</p>
      </div>
      <div className="page-actions">{actions}</div>
    </div>
  );
}
