// Amounts are held to the cent and stock quantities (in detail units) to six
// decimals, so sums of fractions never leave 0.30000000000000004 or 3.55e-15.

export function roundMoney(value: number): number {
  return roundTo(value, 2);
}

export function roundQuantity(value: number): number {
  return roundTo(value, 6);
}

// Half away from zero on the decimal the value stands for: the product is
// first cut to 15 significant digits, so 1.005 × 100 (100.49999999999999)
// counts as 100.5. No negative zero comes out.
function roundTo(value: number, decimals: number): number {
  if (!Number.isFinite(value)) return value;
  const scale = 10 ** decimals;
  const scaled = Number((Math.abs(value) * scale).toPrecision(15));
  const rounded = Math.round(scaled) / scale;
  if (rounded === 0) return 0;
  return value < 0 ? -rounded : rounded;
}
