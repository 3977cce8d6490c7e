import { Modal } from "../controls/Modal";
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
    <Modal open title="Mon profil et sécurité" onClose={onClose} keepOnBackdrop>
      <ProfileForm
        account={account}
        onCancel={onClose}
        onUpdated={(updated) => {
          onUpdated(updated);
          onClose();
        }}
      />
    </Modal>
  );
}
