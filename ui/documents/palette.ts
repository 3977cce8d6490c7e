// Colours shared by every document (RGB 0-255; one number is a grey level).

export type Rgb = readonly [number, number, number];

export const bandColour: Rgb = [39, 64, 54];
export const accentColour: Rgb = [32, 101, 157];
export const titleColour: Rgb = [19, 52, 86];
export const alertColour: Rgb = [180, 40, 40];
export const white = 255;
export const footerGrey = 90;
