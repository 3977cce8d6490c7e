export function LoadingScreen() {
  return (
    <div className="loading">
      <span />
      <p>Chargement des données locales…</p>
    </div>
  );
}
