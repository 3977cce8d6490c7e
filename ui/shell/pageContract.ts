// What each page receives from the frame, and nothing more.
import type { Notify } from "./notices";
import type { PageKey } from "./navigation";

export type Settings = Readonly<Record<string, string>>;

export interface PageProps {
  settings?: Settings;
  notify?: Notify;
  reload?: () => Promise<void>;
  role?: string;
  go?: (key: PageKey) => void;
}

export interface FrameValues {
  settings: Settings;
  notify: Notify;
  reload: () => Promise<void>;
  // Reads the settings again, then reloads: for pages that change settings.
  reloadSettings: () => Promise<void>;
  role: string | undefined;
  go: (key: PageKey) => void;
}

interface Entry {
  settings: boolean;
  notify: boolean;
  reload: "plain" | "settings" | "none";
  role: boolean;
  go: boolean;
}

const contract: Readonly<Record<PageKey, Entry>> = {
  dashboard: { settings: true, notify: false, reload: "none", role: true, go: true },
  settings: { settings: true, notify: true, reload: "settings", role: true, go: false },
  partners: { settings: false, notify: true, reload: "plain", role: false, go: false },
  products: { settings: true, notify: true, reload: "plain", role: false, go: false },
  purchases: { settings: true, notify: true, reload: "plain", role: false, go: false },
  sales: { settings: true, notify: true, reload: "plain", role: false, go: false },
  accounting: { settings: true, notify: true, reload: "plain", role: false, go: false },
  inventory: { settings: true, notify: true, reload: "plain", role: false, go: false },
  duty: { settings: true, notify: true, reload: "none", role: false, go: false },
  reports: { settings: true, notify: true, reload: "none", role: true, go: false },
  staff: { settings: true, notify: true, reload: "settings", role: false, go: false },
};

export function pagePropsFor(key: PageKey, frame: FrameValues): PageProps {
  const entry = contract[key];
  const props: PageProps = {};
  if (entry.settings) props.settings = frame.settings;
  if (entry.notify) props.notify = frame.notify;
  if (entry.reload === "plain") props.reload = frame.reload;
  if (entry.reload === "settings") props.reload = frame.reloadSettings;
  if (entry.role) props.role = frame.role;
  if (entry.go) props.go = frame.go;
  return props;
}
