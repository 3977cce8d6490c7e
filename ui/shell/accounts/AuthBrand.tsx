import { Pill } from "lucide-react";

export function AuthBrand({ pharmacyName }: { pharmacyName?: string }) {
  return (
    <div className="auth-brand">
      <div>
        <Pill />
      </div>
      <div>
        <b>{pharmacyName || "ZANVEK"}</b>
        <small>Gestion 100 % hors ligne</small>
      </div>
    </div>
  );
}
