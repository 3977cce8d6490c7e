import { X } from "lucide-react";
import { ProfileForm } from "./ProfileForm";
import type { SessionAccount } from "./session";

export interface ProfileModalProps {
  account: SessionAccount;
  onUpdated: (account: SessionAccount) => void;
  onClose: () => void;
}

// Not closed by the backdrop: the form holds typed secrets worth keeping.
export function ProfileModal({ account, onUpdated, onClose }: ProfileModalProps) {
  return (
    <div className="modal-backdrop">
      <div className="modal" role="dialog" aria-label="Mon profil et sécurité">
        <div className="modal-head">
          <h2>Mon profil et sécurité</h2>
          <button type="button" className="icon-btn" onClick={onClose}>
            <X />
          </button>
        </div>
        <div className="modal-body">
          <ProfileForm
            account={account}
            onCancel={onClose}
            onUpdated={(updated) => {
              onUpdated(updated);
              onClose();
            }}
          />
        </div>
      </div>
    </div>
  );
}
