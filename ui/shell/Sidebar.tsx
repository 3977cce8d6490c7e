import { Pill, ShieldCheck, X } from "lucide-react";
import { navItemsOfRole, type PageKey } from "./navigation";

export interface SidebarProps {
  pharmacyName: string;
  role: string;
  pageKey: PageKey;
  open: boolean;
  onGo: (key: PageKey) => void;
  onClose: () => void;
}

export function Sidebar({ pharmacyName, role, pageKey, open, onGo, onClose }: SidebarProps) {
  return (
    <aside className={open ? "sidebar open" : "sidebar"}>
      <div className="brand">
        <div className="brand-icon">
          <Pill />
        </div>
        <div>
          <b>{pharmacyName || "ZANVEK"}</b>
          <small>Gestion 100 % hors ligne</small>
        </div>
        <button type="button" className="sidebar-close" onClick={onClose}>
          <X />
        </button>
      </div>
      <nav>
        {navItemsOfRole(role).map(([key, label, Icon]) => (
          <button type="button" key={key} className={key === pageKey ? "active" : undefined} onClick={() => onGo(key)}>
            <Icon size={20} />
            <span>{label}</span>
          </button>
        ))}
      </nav>
      <div className="offline-badge">
        <ShieldCheck size={18} />
        <div>
          <b>MODE HORS LIGNE</b>
          <small>SQLite local sécurisé</small>
        </div>
      </div>
    </aside>
  );
}
