import { useEffect, useState, type FormEvent } from "react";
import { Plus, Receipt, UserPlus, Wallet, type LucideIcon } from "lucide-react";
import { errorText } from "../db/errors";
import { formatMoney, todayIso } from "../db/format";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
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
  manualDebtProblem,
  openDebtTotal,
  startDebtPayment,
  type DebtPaymentDraft,
} from "./debtRules";
import { ExpenseModal } from "./ExpenseModal";
import { blankExpense, expenseTotal, type Expense } from "./expenseRules";
import { ExpensesPanel } from "./ExpensesPanel";
import { ManualDebtModal } from "./ManualDebtModal";
import { PaymentModal } from "./PaymentModal";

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
  const [lists, setLists] = useState<AccountingLists>(noLists);
  const [payment, setPayment] = useState<DebtPaymentDraft | null>(null);
  const [debtOpen, setDebtOpen] = useState(false);
  const [debtDraft, setDebtDraft] = useState(() => blankManualDebt(todayIso()));
  const [expenseOpen, setExpenseOpen] = useState(false);
  const [expenseDraft, setExpenseDraft] = useState(() => blankExpense(todayIso()));

  // A failed read leaves every list as it was; a stored write stays reported
  // as stored.
  const refresh = () =>
    loadAccounting().then(
      (loaded) => setLists(loaded),
      () => undefined,
    );

  useEffect(() => {
    void refresh();
  }, []);

  const afterWrite = async (message: string) => {
    notify(message);
    await refresh();
    void reload?.();
  };

  const recordDebtPayment = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!payment) return;
    try {
      if (!(await savePayment(payment))) return;
      setPayment(null);
      await afterWrite("Paiement du crédit enregistré.");
    } catch (error) {
      notify(`Paiement impossible : ${errorText(error)}`, "error");
    }
  };

  const addManualDebt = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const problem = manualDebtProblem(debtDraft);
    if (problem !== null) {
      notify(problem, "error");
      return;
    }
    try {
      await saveManualDebt(debtDraft);
      setDebtOpen(false);
      setDebtDraft(blankManualDebt(todayIso()));
      await afterWrite("Dette client enregistrée dans la comptabilité.");
    } catch (error) {
      notify(`Dette impossible : ${errorText(error)}`, "error");
    }
  };

  const addExpense = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    try {
      await saveExpense(expenseDraft);
      setExpenseOpen(false);
      setExpenseDraft(blankExpense(todayIso()));
      await afterWrite("Dépense enregistrée dans SQLite.");
    } catch (error) {
      notify(`Dépense impossible : ${errorText(error)}`, "error");
    }
  };

  const deleteExpense = async (expense: Expense) => {
    try {
      if (!(await removeExpense(expense))) return;
      await afterWrite("Dépense supprimée.");
    } catch (error) {
      notify(`Suppression impossible : ${errorText(error)}`, "error");
    }
  };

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
      {tab === "credits" && (
        <DebtsPanel debts={lists.debts} onCollect={(debt) => setPayment(startDebtPayment(debt, todayIso()))} />
      )}
      {tab === "expenses" && <ExpensesPanel expenses={lists.expenses} onDelete={(expense) => void deleteExpense(expense)} />}
      <PaymentModal
        draft={payment}
        onChange={setPayment}
        onClose={() => setPayment(null)}
        onSubmit={(event) => void recordDebtPayment(event)}
      />
      <ManualDebtModal
        open={debtOpen}
        draft={debtDraft}
        customers={lists.customers}
        onChange={setDebtDraft}
        onClose={() => setDebtOpen(false)}
        onSubmit={(event) => void addManualDebt(event)}
      />
      <ExpenseModal
        open={expenseOpen}
        draft={expenseDraft}
        onChange={setExpenseDraft}
        onClose={() => setExpenseOpen(false)}
        onSubmit={(event) => void addExpense(event)}
      />
    </>
  );
}
