import { ProfileForm } from "./ProfileForm";
import type { SessionAccount } from "./session";

export interface FirstUseScreenProps {
  account: SessionAccount;
  onUpdated: (account: SessionAccount) => void;
}

// No way out but a saved profile: no cancel, no logout, no navigation.
export function FirstUseScreen({ account, onUpdated }: FirstUseScreenProps) {
  return (
    <div className="auth-shell">
      <div className="auth-card profile-card">
        <ProfileForm account={account} forced onUpdated={onUpdated} />
      </div>
    </div>
  );
}
