// How documents read the settings map: an absent key and an empty text are
// both "not set".

export type DocumentSettings = Readonly<Record<string, string | null | undefined>>;

export function settingText(settings: DocumentSettings | undefined, key: string): string {
  const value = settings?.[key];
  return value === undefined || value === null ? "" : String(value);
}

export function settingOr(settings: DocumentSettings | undefined, key: string, fallback: string): string {
  return settingText(settings, key) || fallback;
}

export const defaultPharmacyName = "ZANVEK";
export const defaultFooter = "Merci de votre confiance.";
