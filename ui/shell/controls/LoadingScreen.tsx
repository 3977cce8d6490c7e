import { TriangleAlert } from "lucide-react";

export interface LoadingScreenProps {
  // Why the start failed; it stays on screen, since nothing retries.
  failure?: string;
}

export function LoadingScreen({ failure }: LoadingScreenProps) {
  if (failure !== undefined) {
    return (
      <div className="loading loading-failed" role="alert">
        <TriangleAlert size={42} />
        <p>{failure}</p>
      </div>
    );
  }
  return (
    <div className="loading">
      <span />
      <p>Chargement des données locales…</p>
    </div>
  );
}
