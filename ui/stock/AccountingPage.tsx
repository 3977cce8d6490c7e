import { useCallback, useState, type FormEvent } from "react";
import { Plus, Receipt, UserPlus, Wallet, type LucideIcon } from "lucide-react";
import { errorText } from "../db/errors";
import { formatMoney, todayIso } from "../db/format";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import type { PageProps } from "../shell/pageContract";
import {
  loadAccounting,
  removeExpense,
  saveExpense,
  saveManualDebt,
  savePayment,
  type AccountingLists,
} from "./accountingData";
import { DebtsPanel } from "./DebtsPanel";
import {
  blankManualDebt,
  openDebtTotal,
  startDebtPayment,
  type DebtPaymentDraft,
  type OpenDebt,
} from "./debtRules";
import { ExpenseModal } from "./ExpenseModal";
import { blankExpense, expenseTotal, type Expense } from "./expenseRules";
import { ExpensesPanel } from "./ExpensesPanel";
import { ManualDebtModal } from "./ManualDebtModal";
import { PaymentModal } from "./PaymentModal";
import { usePageSave } from "../shell/controls/usePageSave";

type AccountingTab = "credits" | "expenses";

const noLists: AccountingLists = { debts: [], customers: [], expenses: [] };

interface IndicatorProps {
  colour: string;
  icon: LucideIcon;
  label: string;
  value: string;
  note: string;
}

function Indicator({ colour, icon: Icon, label, value, note }: IndicatorProps) {
  return (
    <div className={`kpi-card ${colour}`}>
      <div className="kpi-icon">
        <Icon size={22} />
      </div>
      <div>
        <span>{label}</span>
        <strong>{value}</strong>
        <small>{note}</small>
      </div>
    </div>
  );
}

export function AccountingPage({ notify = () => undefined, reload }: PageProps) {
  const [tab, setTab] = useState<AccountingTab>("credits");
  // Before the first read the lists are empty; a failed read shows why.
  const accounting = useLoad(loadAccounting, []);
  const lists: AccountingLists = accounting.data ?? noLists;
  const [payment, setPayment] = useState<DebtPaymentDraft | null>(null);
  const [debtOpen, setDebtOpen] = useState(false);
  const [debtDraft, setDebtDraft] = useState(() => blankManualDebt(todayIso()));
  const [expenseOpen, setExpenseOpen] = useState(false);
  const [expenseDraft, setExpenseDraft] = useState(() => blankExpense(todayIso()));
  const collect = useCallback((debt: OpenDebt) => setPayment(startDebtPayment(debt, todayIso())), []);

  const afterWrite = (message: string) => {
    notify(message);
    accounting.reload();
    void reload?.();
  };
  const writes = usePageSave(notify, afterWrite);

  const recordDebtPayment = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!payment) return;
    void writes.store(() => savePayment(payment), "Paiement impossible : ", () => setPayment(null));
  };

  const addManualDebt = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void writes.store(() => saveManualDebt(debtDraft), "Dette impossible : ", () => {
      setDebtOpen(false);
      setDebtDraft(blankManualDebt(todayIso()));
    });
  };

  const addExpense = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void writes.store(() => saveExpense(expenseDraft), "Dépense impossible : ", () => {
      setExpenseOpen(false);
      setExpenseDraft(blankExpense(todayIso()));
    });
  };

  const deleteExpense = (expense: Expense) =>
    writes.run(async () => {
      try {
        if (!(await removeExpense(expense))) return;
      } catch (error) {
        notify(`Suppression impossible : ${errorText(error)}`, "error");
        return;
      }
      afterWrite("Dépense supprimée.");
    });

  const titleAction =
    tab === "expenses" ? (
      <Button icon={Plus} type="button" onClick={() => setExpenseOpen(true)}>
        Nouvelle dépense
      </Button>
    ) : (
      <Button icon={UserPlus} type="button" onClick={() => setDebtOpen(true)}>
        Nouvelle dette client
      </Button>
    );

  return (
    <>
      <PageTitle title="Dettes & comptabilité" subtitle="Suivi des crédits clients, paiements et dépenses" actions={titleAction} />
      {accounting.error !== null ? (
        <ReadError reason={accounting.error} onRetry={accounting.reload} />
      ) : (
        <>
          <div className="kpi-grid compact">
            <Indicator
              colour="orange"
              icon={Wallet}
              label="Crédits à recouvrer"
              value={formatMoney(openDebtTotal(lists.debts))}
              note={`${lists.debts.length} dette(s) en attente`}
            />
            <Indicator
              colour="blue"
              icon={Receipt}
              label="Dépenses enregistrées"
              value={formatMoney(expenseTotal(lists.expenses))}
              note="Toutes périodes"
            />
          </div>
          <div className="tabs">
            <button type="button" className={tab === "credits" ? "active" : ""} onClick={() => setTab("credits")}>
              <Wallet /> Crédits clients <span>{lists.debts.length}</span>
            </button>
            <button type="button" className={tab === "expenses" ? "active" : ""} onClick={() => setTab("expenses")}>
              <Receipt /> Dépenses <span>{lists.expenses.length}</span>
            </button>
          </div>
          {tab === "credits" && <DebtsPanel debts={lists.debts} onCollect={collect} />}
          {tab === "expenses" && (
            <ExpensesPanel expenses={lists.expenses} busy={writes.busy} onDelete={(expense) => void deleteExpense(expense)} />
          )}
        </>
      )}
      <PaymentModal
        draft={payment}
        onChange={setPayment}
        onClose={() => setPayment(null)}
        busy={writes.busy}
        onSubmit={recordDebtPayment}
      />
      <ManualDebtModal
        open={debtOpen}
        draft={debtDraft}
        customers={lists.customers}
        onChange={setDebtDraft}
        onClose={() => setDebtOpen(false)}
        busy={writes.busy}
        onSubmit={addManualDebt}
      />
      <ExpenseModal
        open={expenseOpen}
        draft={expenseDraft}
        onChange={setExpenseDraft}
        onClose={() => setExpenseOpen(false)}
        busy={writes.busy}
        onSubmit={addExpense}
      />
    </>
  );
}
