// "Personnel & paie": one state for the four tabs, filled by one load after
// every stored write of the page.
import { useCallback, useEffect, useMemo, useState, type FormEvent } from "react";
import { BadgeDollarSign, Calculator, Globe, Plus, SlidersHorizontal, Users, type LucideIcon } from "lucide-react";
import { errorText } from "../db/errors";
import type { SqlRow } from "../platform";
import { Button } from "../shell/controls/Button";
import { PageTitle } from "../shell/controls/PageTitle";
import type { PageProps } from "../shell/pageContract";
import * as actions from "./actions";
import { EmployeeForm } from "./EmployeeForm";
import { readPayrollData } from "./load";
import { PayrollFieldForm } from "./PayrollFieldForm";
import { PayrollFields } from "./PayrollFields";
import { PayslipForm } from "./PayslipForm";
import { PayslipList } from "./PayslipList";
import { printStoredPayslip } from "./printing";
import { draftPreview, newDraft, type PayslipDraft } from "./payslips";
import { editRate, type PresentationSettings, type StoredRateRow } from "./rates";
import { RatesTab } from "./RatesTab";
import { blankEmployee, blankPayrollField, type EmployeeRecord, type PayrollFieldRecord } from "./register";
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

export function StaffPage({ settings = {}, notify = silent, reload = nothingToReload }: PageProps) {
  const [tab, setTab] = useState<Tab>("staff");
  const [employees, setEmployees] = useState<SqlRow[]>([]);
  const [fields, setFields] = useState<SqlRow[]>([]);
  const [payslips, setPayslips] = useState<SqlRow[]>([]);
  const [rateRows, setRateRows] = useState<StoredRateRow[]>([]);
  const [presentation, setPresentation] = useState<PresentationSettings>({});
  const [employeeForm, setEmployeeForm] = useState<FormState<EmployeeRecord>>({ open: false, record: blankEmployee });
  const [fieldForm, setFieldForm] = useState<FormState<PayrollFieldRecord>>({ open: false, record: blankPayrollField });
  const [payslipOpen, setPayslipOpen] = useState(false);
  const [draft, setDraft] = useState<PayslipDraft>();
  const [search, setSearch] = useState("");
  const [checkingRates, setCheckingRates] = useState(false);

  const loadPayroll = useCallback(async () => {
    try {
      const data = await readPayrollData();
      setEmployees(data.employees);
      setFields(data.fields);
      setPayslips(data.payslips);
      setRateRows(data.rateRows);
      setPresentation(data.presentation);
    } catch (error) {
      notify(`Chargement de la paie impossible : ${errorText(error)}`, "error");
    }
  }, [notify]);

  // Once when the page is shown; later loads follow the page's own writes.
  const [firstLoad] = useState(() => loadPayroll);
  useEffect(() => {
    void firstLoad();
  }, [firstLoad]);

  const page = { notify, loadPayroll };
  const preview = useMemo(() => draftPreview(draft, employees, rateRows), [draft, employees, rateRows]);

  const closeEmployeeForm = () => setEmployeeForm((form) => ({ ...form, open: false }));
  const closeFieldForm = () => setFieldForm((form) => ({ ...form, open: false }));

  const saveEmployee = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (await actions.saveEmployee(employeeForm.record, page)) closeEmployeeForm();
  };

  const savePayrollField = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (await actions.savePayrollField(fieldForm.record, page)) closeFieldForm();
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
    if (draft && (await actions.validatePayslip(draft, preview, page))) setPayslipOpen(false);
  };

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
      {tab === "staff" && (
        <StaffRegister
          employees={employees}
          search={search}
          onSearch={setSearch}
          onEdit={(employee) => setEmployeeForm({ open: true, record: { ...employee } })}
          onRemove={(employee) => void actions.removeEmployee(employee, page)}
        />
      )}
      {tab === "slips" && (
        <PayslipList
          payslips={payslips}
          onPrint={(payslip) => void printStoredPayslip(payslip, employees, settings, presentation)}
        />
      )}
      {tab === "fields" && (
        <PayrollFields
          fields={fields}
          onCreate={() => setFieldForm({ open: true, record: { ...blankPayrollField } })}
          onEdit={(field) => setFieldForm({ open: true, record: { ...field } })}
        />
      )}
      {tab === "rates" && (
        <RatesTab
          rateRows={rateRows}
          presentation={presentation}
          checking={checkingRates}
          onEditRate={(key, value) => setRateRows((rows) => editRate(rows, key, value))}
          onEditPresentation={(key, value) => setPresentation((map) => ({ ...map, [key]: value }))}
          onSaveRates={() => void actions.savePayrollRates(rateRows, page)}
          onCheck={() => void actions.checkRatesOnline({ ...page, reload, setChecking: setCheckingRates })}
          onSavePresentation={() => void actions.savePayslipPresentation(presentation, { notify, reload })}
        />
      )}
      <EmployeeForm
        open={employeeForm.open}
        record={employeeForm.record}
        onChange={(record) => setEmployeeForm({ open: true, record })}
        onSubmit={(event) => void saveEmployee(event)}
        onClose={closeEmployeeForm}
      />
      <PayrollFieldForm
        open={fieldForm.open}
        record={fieldForm.record}
        onChange={(record) => setFieldForm({ open: true, record })}
        onSubmit={(event) => void savePayrollField(event)}
        onClose={closeFieldForm}
      />
      {draft && (
        <PayslipForm
          open={payslipOpen}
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
