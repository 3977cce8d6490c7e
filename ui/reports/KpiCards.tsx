import type { IndicatorCard } from "./indicatorCard";

export interface KpiCardsProps {
  cards: readonly IndicatorCard[];
  compact?: boolean;
}

export function KpiCards({ cards, compact = false }: KpiCardsProps) {
  return (
    <div className={compact ? "kpi-grid compact" : "kpi-grid"}>
      {cards.map(({ label, value, sub, icon: Icon, colour }) => (
        <div key={label} className={`kpi-card ${colour}`}>
          <div className="kpi-icon">
            <Icon size={22} />
          </div>
          <div>
            <span>{label}</span>
            <strong>{value}</strong>
            <small>{sub}</small>
          </div>
        </div>
      ))}
    </div>
  );
}
