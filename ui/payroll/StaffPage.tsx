// "Personnel & paie": one state for the four tabs, filled by one load after
// every stored write of the page.
import { useCallback, useMemo, useState, type FormEvent } from "react";
import { BadgeDollarSign, Calculator, Globe, Plus, SlidersHorizontal, Users, type LucideIcon } from "lucide-react";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { ConfirmDialog } from "../shell/controls/ConfirmDialog";
import { PageTitle } from "../shell/controls/PageTitle";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import { useWriteGuard } from "../shell/controls/useWriteGuard";
import type { PageProps } from "../shell/pageContract";
import * as actions from "./actions";
import { EmployeeForm } from "./EmployeeForm";
import { readPayrollData, type PayrollData } from "./load";
import { PayrollFieldForm } from "./PayrollFieldForm";
import { PayrollFields } from "./PayrollFields";
import { PayslipForm } from "./PayslipForm";
import { PayslipList } from "./PayslipList";
import { printStoredPayslip } from "./printing";
import { draftPreview, newDraft, type PayslipDraft } from "./payslips";
import { editRate, readRates, type PresentationSettings, type StoredRateRow } from "./rates";
import { RatesTab } from "./RatesTab";
import {
  blankEmployee,
  blankPayrollField,
  employeeName,
  employeeRecord,
  payrollFieldRecord,
  type EmployeeRecord,
  type PayrollFieldRecord,
} from "./register";
import { RemovedStaff } from "./RemovedStaff";
import { StaffRegister } from "./StaffRegister";

type Tab = "staff" | "slips" | "fields" | "rates";

const tabs: readonly [Tab, string, LucideIcon][] = [
  ["staff", "Personnel", Users],
  ["slips", "Bulletins", BadgeDollarSign],
  ["fields", "Rubriques", SlidersHorizontal],
  ["rates", "Taux & présentation", Globe],
];

interface FormState<T> {
  open: boolean;
  record: T;
}

const silent = () => undefined;
const nothingToReload = async () => undefined;

const noPayroll: PayrollData = { employees: [], removedEmployees: [], fields: [], payslips: [], rateRows: [], presentation: {} };

// A question asked before a change of the register: a removal, or bringing
// back the removed person whose matricule a new file repeats.
interface Question {
  kind: actions.RegisterChange;
  employee: SqlRow;
}

function questionTitle(question: Question): string {
  return question.kind === "remove" ? "Retirer le personnel" : "Matricule d’une personne retirée";
}

function questionText({ kind, employee }: Question): string {
  const name = employeeName(employee);
  if (kind === "remove") {
    return `${name} (matricule ${String(employee.employee_code)}) sera retiré(e) du registre. Ses bulletins restent, et sa fiche pourra être réintégrée.`;
  }
  return `Le matricule ${String(employee.employee_code)} est celui de ${name}, retiré(e) du registre. Réintégrer cette personne, avec ses bulletins et sa fiche telle qu’elle était ? Ce qui vient d’être saisi n’est pas enregistré : modifiez ensuite sa fiche.`;
}

// What the rates tab has typed over one read; a later read replaces it.
interface Edits<T> {
  over: T;
  value: T;
}

function edited<T>(edits: Edits<T> | null, read: T): T {
  return edits !== null && edits.over === read ? edits.value : read;
}

export function StaffPage({ settings = {}, notify = silent, reload = nothingToReload }: PageProps) {
  const [tab, setTab] = useState<Tab>("staff");
  // A failed read shows why in place of the tab, rather than old figures.
  const payroll = useLoad(readPayrollData, []);
  const { employees, removedEmployees, fields, payslips, ...read } = payroll.data ?? noPayroll;
  const [rateEdits, setRateEdits] = useState<Edits<StoredRateRow[]> | null>(null);
  const [presentationEdits, setPresentationEdits] = useState<Edits<PresentationSettings> | null>(null);
  const rateRows = edited(rateEdits, read.rateRows);
  const presentation = edited(presentationEdits, read.presentation);
  const [employeeForm, setEmployeeForm] = useState<FormState<EmployeeRecord>>({ open: false, record: blankEmployee });
  const [fieldForm, setFieldForm] = useState<FormState<PayrollFieldRecord>>({ open: false, record: blankPayrollField });
  const [payslipOpen, setPayslipOpen] = useState(false);
  const [draft, setDraft] = useState<PayslipDraft>();
  const [search, setSearch] = useState("");
  const [checkingRates, setCheckingRates] = useState(false);
  const [question, setQuestion] = useState<Question | null>(null);
  // One write of the page at a time; the online check has its own state.
  const writing = useWriteGuard();
  const presenting = useWriteGuard();
  const loadPayroll = payroll.reload;

  const page = { notify, loadPayroll };
  const preview = useMemo(() => draftPreview(draft, employees, rateRows), [draft, employees, rateRows]);

  const closeEmployeeForm = () => setEmployeeForm((form) => ({ ...form, open: false }));
  const closeFieldForm = () => setFieldForm((form) => ({ ...form, open: false }));

  const saveEmployee = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const stored = await writing.run(async () => {
      const holder = await actions.removedHolder(employeeForm.record).catch(() => undefined);
      if (holder !== undefined) {
        setQuestion({ kind: "bringBack", employee: holder });
        return false;
      }
      return actions.saveEmployee(employeeForm.record, page);
    });
    if (stored) closeEmployeeForm();
  };

  const savePayrollField = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (await writing.run(() => actions.savePayrollField(fieldForm.record, page))) closeFieldForm();
  };

  const startPayslip = () => {
    if (employees.length === 0) {
      notify("Ajoutez d’abord un membre du personnel.", "error");
      return;
    }
    setDraft(newDraft(employees[0], fields));
    setPayslipOpen(true);
  };

  const validatePayslip = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!draft) return;
    // The rates tab's edits count, saved or not: one that cannot be read stops the payslip.
    const rates = readRates(rateRows);
    if (!rates.ok) {
      notify(`Bulletin impossible : ${rates.message}`, "error");
      return;
    }
    if (await writing.run(() => actions.validatePayslip(draft, preview, page))) setPayslipOpen(false);
  };

  const editEmployee = useCallback((employee: SqlRow) => setEmployeeForm({ open: true, record: employeeRecord(employee) }), []);
  const runWrite = writing.run;
  const askRemoval = useCallback((employee: SqlRow) => setQuestion({ kind: "remove", employee }), []);
  const bringBack = useCallback(
    (employee: SqlRow) => void runWrite(() => actions.changeRegister("bringBack", employee, { notify, loadPayroll })),
    [runWrite, notify, loadPayroll],
  );

  const answerYes = async (asked: Question) => {
    const done = await writing.run(() => actions.changeRegister(asked.kind, asked.employee, page));
    setQuestion(null);
    if (done && asked.kind === "bringBack") closeEmployeeForm();
  };
  const printPayslip = useCallback(
    (payslip: SqlRow) => void printStoredPayslip(payslip, employees, settings, presentation, notify),
    [employees, settings, presentation, notify],
  );

  const titleAction = () => {
    if (tab === "staff") {
      return (
        <Button type="button" icon={Plus} onClick={() => setEmployeeForm({ open: true, record: { ...blankEmployee } })}>
          Nouveau personnel
        </Button>
      );
    }
    if (tab === "slips") {
      return (
        <Button type="button" icon={Calculator} onClick={startPayslip}>
          Nouveau bulletin
        </Button>
      );
    }
    return null;
  };

  const content = () => {
    if (payroll.error !== null) return <ReadError reason={payroll.error} onRetry={() => void loadPayroll()} />;
    switch (tab) {
      case "staff":
        return (
          <>
            <StaffRegister
              employees={employees}
              search={search}
              onSearch={setSearch}
              onEdit={editEmployee}
              onRemove={askRemoval}
            />
            <RemovedStaff employees={removedEmployees} busy={writing.busy} onBringBack={bringBack} />
          </>
        );
      case "slips":
        return <PayslipList payslips={payslips} onPrint={printPayslip} />;
      case "fields":
        return (
          <PayrollFields
            fields={fields}
            onCreate={() => setFieldForm({ open: true, record: { ...blankPayrollField } })}
            onEdit={(field) => setFieldForm({ open: true, record: payrollFieldRecord(field) })}
          />
        );
      case "rates":
        return (
          <RatesTab
            rateRows={rateRows}
            presentation={presentation}
            checking={checkingRates}
            savingRates={writing.busy}
            savingPresentation={presenting.busy}
            onEditRate={(key, value) => setRateEdits({ over: read.rateRows, value: editRate(rateRows, key, value) })}
            onEditPresentation={(key, value) =>
              setPresentationEdits({ over: read.presentation, value: { ...presentation, [key]: value } })
            }
            onSaveRates={() => void writing.run(() => actions.savePayrollRates(rateRows, page))}
            onCheck={() => void actions.checkRatesOnline({ ...page, reload, setChecking: setCheckingRates })}
            onSavePresentation={() =>
              void presenting.run(() => actions.savePayslipPresentation(presentation, { notify, reload }))
            }
          />
        );
    }
  };

  return (
    <>
      <PageTitle
        title="Personnel & paie"
        subtitle="Fiches du personnel, calcul malgache automatique et bulletins PDF"
        actions={titleAction()}
      />
      <div className="tabs payroll-tabs">
        {tabs.map(([key, label, Icon]) => (
          <button key={key} type="button" className={tab === key ? "active" : undefined} onClick={() => setTab(key)}>
            <Icon size={18} />
            {label}
          </button>
        ))}
      </div>
      {content()}
      <EmployeeForm
        open={employeeForm.open}
        busy={writing.busy}
        record={employeeForm.record}
        onChange={(record) => setEmployeeForm({ open: true, record })}
        onSubmit={(event) => void saveEmployee(event)}
        onClose={closeEmployeeForm}
      />
      <PayrollFieldForm
        open={fieldForm.open}
        busy={writing.busy}
        record={fieldForm.record}
        onChange={(record) => setFieldForm({ open: true, record })}
        onSubmit={(event) => void savePayrollField(event)}
        onClose={closeFieldForm}
      />
      <ConfirmDialog
        open={question !== null}
        title={question === null ? undefined : questionTitle(question)}
        message={question === null ? "" : questionText(question)}
        onConfirm={() => {
          if (question !== null) void answerYes(question);
        }}
        onClose={() => setQuestion(null)}
        busy={writing.busy}
      />
      {draft && (
        <PayslipForm
          open={payslipOpen}
          busy={writing.busy}
          draft={draft}
          preview={preview}
          employees={employees}
          onChange={setDraft}
          onSubmit={(event) => void validatePayslip(event)}
          onClose={() => setPayslipOpen(false)}
        />
      )}
    </>
  );
}
