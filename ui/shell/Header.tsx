import { LogOut, Menu, UserRound } from "lucide-react";
import type { SessionAccount } from "./accounts/session";
import { avatarInitials } from "./initials";

export interface HeaderProps {
  account: SessionAccount;
  // The file failed its integrity check: the frame shows the warning below.
  damaged: boolean;
  onMenu: () => void;
  onProfile: () => void;
  onLogout: () => void;
}

export function Header({ account, damaged, onMenu, onProfile, onLogout }: HeaderProps) {
  return (
    <header>
      <button type="button" className="menu-btn" onClick={onMenu}>
        <Menu />
      </button>
      <div className={damaged ? "header-status damaged" : "header-status"}>
        <span />
        {damaged ? "Base locale endommagée" : "Base locale opérationnelle"}
      </div>
      <button type="button" className="header-profile" title="Modifier mon profil" onClick={onProfile}>
        <div className="header-user">
          <div>
            <b>{account.fullName}</b>
            <small>{account.roleLabel}</small>
          </div>
          <div className="avatar">{avatarInitials(account.fullName, account.roleLabel)}</div>
        </div>
        <UserRound />
      </button>
      <button type="button" className="logout-btn" title="Se déconnecter" onClick={onLogout}>
        <LogOut />
      </button>
    </header>
  );
}
