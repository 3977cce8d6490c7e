// The root of the interface: start-up, which screen shows, the navigation of
// the logged-in role, the notices and the page contract.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { checkDatabaseDamage, currentDamage, subscribeDamage, type Damage } from "../db/integrity";
import { isInApp } from "../platform";
import { firstRunPrompt } from "../shell/accounts/firstRun";
import { FirstRunScreen } from "../shell/accounts/FirstRunScreen";
import { FirstUseScreen } from "../shell/accounts/FirstUseScreen";
import { LoginScreen } from "../shell/accounts/LoginScreen";
import { ProfileModal } from "../shell/accounts/ProfileModal";
import { onSessionEnded } from "../shell/accounts/sessionEnd";
import type { SessionAccount } from "../shell/accounts/session";
import { interceptWindowClose } from "./windowClose";
import { LoadingScreen } from "../shell/controls/LoadingScreen";
import { DamageWarning } from "../shell/DamageWarning";
import { DamagedStartScreen } from "../shell/DamagedStartScreen";
import { Toast } from "../shell/controls/Toast";
import { useLatestRead } from "../shell/controls/useLatestRead";
import { Header } from "../shell/Header";
import { guardPageKey, type PageKey } from "../shell/navigation";
import { createNoticeBoard, type Notice } from "../shell/notices";
import { pagePropsFor, type Settings } from "../shell/pageContract";
import { Sidebar } from "../shell/Sidebar";
import { StartFailureScreen } from "../shell/StartFailureScreen";
import { startFailureOf, type StartFailure } from "../shell/startFailure";
import { arrivalNotice, openingSettings, readSettings, startAgain, startAgainRestored } from "../shell/startup";
import { FirstScreenRestore } from "../settings/FirstScreenRestore";
import { usePages } from "./usePages";

const INTEGRITY_CHECK_DELAY_MS = 1000;

export interface AppProps {
  // The settings of an opening already over before the frame is first shown.
  opened?: Settings;
}

export function App({ opened }: AppProps) {
  const [pageKey, setPageKey] = useState<PageKey>("dashboard");
  const [ready, setReady] = useState(opened !== undefined);
  const [startFailure, setStartFailure] = useState<StartFailure>();
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [toast, setToast] = useState<Notice | null>(null);
  const [settings, setSettings] = useState<Settings>(opened ?? {});
  const [reloadCount, setReloadCount] = useState(0);
  const [account, setAccount] = useState<SessionAccount | null>(null);
  const [profileOpen, setProfileOpen] = useState(false);
  const damage = useSyncExternalStore(subscribeDamage, currentDamage);
  // The damage that stopped the start itself.
  const [startDamage, setStartDamage] = useState<Damage | null>(null);
  // The opening may ask before this screen subscribes: the store is read as it stands.
  const firstRun = useSyncExternalStore(firstRunPrompt.subscribe, firstRunPrompt.current);
  const [arrival, setArrival] = useState(() => arrivalNotice(window.location.search));
  const openingSettled = useRef(opened !== undefined);
  const pages = usePages(ready);

  const board = useMemo(() => createNoticeBoard(setToast), []);
  useEffect(() => board.dispose, [board]);

  // The host ended the session (a restore replaced the accounts): log in again.
  useEffect(() => onSessionEnded(() => setAccount(null)), []);

  useEffect(() => {
    if (opened !== undefined) return undefined;
    let live = true;
    openingSettings()
      .finally(() => {
        openingSettled.current = true;
      })
      .then((map) => {
        if (!live) return;
        setSettings(map);
        setReady(true);
      })
      .catch(async (failure: unknown) => {
        console.error(failure);
        const found = await startFailureOf(failure);
        if (!live) return;
        if ("damage" in found) setStartDamage(found.damage);
        else setStartFailure(found);
      });
    return () => {
      live = false;
    };
  }, [opened]);

  // A moment after the first screen is drawn, so that the check, which reads
  // the whole file, takes nothing from the start of a sound one.
  useEffect(() => {
    if (!ready) return undefined;
    const timer = setTimeout(() => {
      checkDatabaseDamage().catch((failure: unknown) => console.error(failure));
    }, INTEGRITY_CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [ready]);

  useEffect(() => {
    if (!isInApp()) return undefined;
    return interceptWindowClose(board.notify, () => openingSettled.current);
  }, [board]);

  // The reads after two quick saves may answer out of order: only the latest lands.
  const loadSettings = useLatestRead(readSettings, setSettings);
  const reload = useCallback(async () => setReloadCount((count) => count + 1), []);
  const reloadSettings = useCallback(async () => {
    await loadSettings();
    await reload();
  }, [loadSettings, reload]);
  const go = useCallback((key: PageKey) => setPageKey(key), []);

  // The role guard: a page outside the role's list gives way to the dashboard.
  const shownKey = account ? guardPageKey(account.role, pageKey) : "dashboard";
  useEffect(() => {
    if (account && shownKey !== pageKey) setPageKey(shownKey);
  }, [account, pageKey, shownKey]);

  const pageProps = useMemo(
    () =>
      pagePropsFor(shownKey, { settings, notify: board.notify, reload, reloadSettings, role: account?.role, go }),
    [shownKey, reloadCount, settings, account, board, reload, reloadSettings, go],
  );

  const toastLayer = <Toast toast={toast} onClose={board.close} />;
  const firstScreenRestore = <FirstScreenRestore onRestored={startAgainRestored} />;

  if (!ready) {
    if (firstRun) return <FirstRunScreen request={firstRun} />;
    if (startDamage) return <DamagedStartScreen damage={startDamage} action={firstScreenRestore} />;
    if (startFailure) return <StartFailureScreen failure={startFailure} onRetry={startAgain} />;
    return (
      <>
        <LoadingScreen />
        {toastLayer}
      </>
    );
  }
  if (!account) {
    return (
      <div className="auth-page">
        <DamageWarning damage={damage} action={firstScreenRestore} />
        <LoginScreen
          pharmacyName={settings.pharmacy_name}
          onAuthenticated={(authenticated) => {
            setArrival(null);
            setAccount(authenticated);
            setPageKey("dashboard");
          }}
        />
        {/* A restore that ended the session says so here. */}
        {toastLayer}
        <Toast toast={arrival} onClose={() => setArrival(null)} />
      </div>
    );
  }
  if (account.mustChangePassword) {
    return (
      <div className="auth-page">
        <DamageWarning damage={damage} />
        <FirstUseScreen account={account} onUpdated={setAccount} />
      </div>
    );
  }

  let page = null;
  if (pages && "failure" in pages) page = <LoadingScreen failure={pages.failure} />;
  else if (pages) {
    const Page = pages.components[shownKey];
    page = <Page key={shownKey} {...pageProps} />;
  }
  const logout = () => {
    setAccount(null);
    setProfileOpen(false);
    setPageKey("dashboard");
  };
  return (
    <div className="app-shell">
      <Sidebar
        pharmacyName={settings.pharmacy_name ?? ""}
        role={account.role}
        pageKey={shownKey}
        open={sidebarOpen}
        onGo={(key) => {
          setPageKey(key);
          setSidebarOpen(false);
        }}
        onClose={() => setSidebarOpen(false)}
      />
      <div className="main-wrap">
        <Header
          account={account}
          damaged={damage !== null}
          onMenu={() => setSidebarOpen(true)}
          onProfile={() => setProfileOpen(true)}
          onLogout={logout}
        />
        <DamageWarning damage={damage} />
        <main>{page}</main>
      </div>
      {sidebarOpen && <div className="side-overlay" onClick={() => setSidebarOpen(false)} />}
      {toastLayer}
      {profileOpen && <ProfileModal account={account} onUpdated={setAccount} onClose={() => setProfileOpen(false)} />}
    </div>
  );
}
