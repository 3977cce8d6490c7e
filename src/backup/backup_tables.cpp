/*
 * Holds the fixed list of tables a backup can carry, each with its known columns, and finds a
 * table by name or a column's position within its table. BackupRowLinks relies on both:
 * column_index() turns a link's column into the position that row items carry, and backup_tables()
 * sets the order in which orphans() reports.
 */
#include "backup_tables.hpp"

#include <algorithm>

namespace zanvek {

// The match is exact and case-sensitive, and positions count from zero: in payslip_items,
// payslip_id gives 1. An unknown column gives nothing, never a past-the-end position.
std::optional<std::size_t> BackupTable::column_index(std::string_view column) const {
  const auto found = std::find(known_columns.begin(), known_columns.end(), column);
  if (found == known_columns.end()) return std::nullopt;
  return static_cast<std::size_t>(found - known_columns.begin());
}

const std::vector<BackupTable>& backup_tables() {
  // Built at the first call and unchanged after, so references and pointers into it stay good
  // until the program ends. settings and payroll_rates have a key and no id, which sends their
  // rows to the key branch of BackupRowLinks::row(). Names here must match those in links() letter
  // for letter: a link whose table or column is not found is passed over silently, and its missing
  // parents go uncounted.
  static const std::vector<BackupTable> tables = {
      {"settings", {"key", "value"}},
      {"categories", {"id", "name"}},
      {"suppliers", {"id", "name", "phone", "address", "nif", "stat", "created_at"}},
      {"customers", {"id", "name", "phone", "address", "created_at"}},
      {"products",
       {"id", "code", "name", "generic_name", "category", "form", "dosage", "unit", "purchase_unit", "sub_unit",
        "sale_unit", "sub_per_purchase", "detail_per_sub", "sale_price_sub", "sale_price_purchase", "fractional_sale",
        "barcode", "purchase_price", "sale_price", "stock", "min_stock", "batch_number", "expiry_date", "supplier_id",
        "prescription_required", "active", "created_at", "updated_at"}},
      {"purchases", {"id", "reference", "supplier_id", "date", "total", "paid", "notes", "created_at"}},
      {"purchase_items",
       {"id", "purchase_id", "product_id", "quantity", "unit_price", "purchase_unit", "base_quantity", "batch_number",
        "expiry_date"}},
      {"sales",
       {"id", "reference", "customer_id", "date", "subtotal", "discount", "total", "paid", "payment_method", "status",
        "notes", "created_at"}},
      {"sale_items",
       {"id", "sale_id", "product_id", "product_name", "quantity", "sale_unit", "base_quantity", "unit_price", "total"}},
      {"expenses", {"id", "date", "category", "label", "amount", "notes", "created_at"}},
      {"credit_payments", {"id", "sale_id", "date", "amount", "payment_method", "notes", "created_at"}},
      {"customer_debts",
       {"id", "reference", "customer_id", "date", "description", "amount", "paid", "status", "notes", "created_at"}},
      {"debt_payments", {"id", "debt_id", "date", "amount", "payment_method", "notes", "created_at"}},
      {"stock_movements", {"id", "product_id", "type", "quantity", "reason", "reference", "date", "created_at"}},
      {"stock_counts", {"id", "reference", "date", "notes", "created_at"}},
      {"stock_count_items", {"id", "count_id", "product_id", "expected", "counted", "difference"}},
      {"employees",
       {"id", "employee_code", "last_name", "first_name", "gender", "birth_date", "cin", "phone", "email", "address",
        "job_title", "department", "hire_date", "contract_type", "base_salary", "cnaps_number", "ostie_number",
        "dependents", "active", "created_at", "updated_at"}},
      {"payroll_fields",
       {"id", "code", "label", "field_type", "default_amount", "taxable", "social_base", "active", "sort_order"}},
      {"payslips",
       {"id", "reference", "employee_id", "period", "pay_date", "base_salary", "gross_salary", "taxable_salary",
        "cnaps_employee", "cnaps_employer", "ostie_employee", "ostie_employer", "irsa", "total_earnings",
        "total_deductions", "net_salary", "use_cnaps", "use_ostie", "use_irsa", "status", "created_at"}},
      {"payslip_items", {"id", "payslip_id", "code", "label", "field_type", "amount", "taxable", "social_base"}},
      {"payroll_rates", {"key", "value", "source_url", "effective_date", "updated_at"}},
      {"duty_schedules",
       {"id", "reference", "period_type", "start_date", "end_date", "start_time", "end_time", "employee_id", "label",
        "status", "notes", "created_at", "updated_at"}},
      {"user_accounts",
       {"id", "role", "full_name", "username", "password_hash", "password_salt", "secret_question",
        "secret_answer_hash", "secret_answer_salt", "must_change_password", "active", "created_at", "updated_at"}},
  };
  return tables;
}

// Compares names one by one, exactly as written, and gives null for a name outside the list, so
// the caller must test the result before using it.
const BackupTable* find_backup_table(std::string_view name) {
  const auto& tables = backup_tables();
  const auto found = std::find_if(tables.begin(), tables.end(), [name](const BackupTable& t) { return t.name == name; });
  // This is the address of the element in the static list, not of a copy, which is why it outlives
  // the call.
  return found == tables.end() ? nullptr : &*found;
}

}  // namespace zanvek
