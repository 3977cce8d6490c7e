// Fills a zanvek.db that the application has already opened once (tables,
// indexes and seeds made by its own start-up sequence) with the history of a
// busy pharmacy. The same arguments always give the same rows.
//
//   pharmacy_fill DB MEDICINES YEARS UNTIL
//
// MEDICINES are added to the four sample ones, on three packaging levels
// (box, blister, tablet). Per three years, ending on UNTIL (YYYY-MM-DD):
// 100,000 sales of 3 lines each, 5,000 supplies of 5 lines, 1,000 debts, 20
// employees paid every month; 2,000 customers and 30 suppliers whatever the
// length. Every sale line and supply line has its stock movement. Use it
// through bench/pharmacy.ts, which makes the database with the real host first.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "sqlite_handles.hpp"

namespace {

using zanvek::SqliteHandle;
using zanvek::StatementHandle;

// splitmix64: a fixed sequence whatever the compiler or library.
class Random {
 public:
  // The seed is the whole state, so equal seeds give equal sequences. Each draw moves the state
  // on, so adding, dropping or reordering one draw changes every value drawn after it.
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // The state goes up by a fixed odd step and wraps at 2^64, which is well defined for unsigned
    // integers. The shifts and multiplications below mix only the copy z, not the state.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // In [0, bound).
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result lies
  // in [0, 1) and never reaches 1, which popular() in fill needs to stay inside its vector.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

 private:
  std::uint64_t state_;
};

// Days since 1970-01-01 and back (proleptic Gregorian calendar).
long days_from_civil(int y, int m, int d) {
  // January and February count as the last months of the year before, so that a leap day falls at
  // the end of the counted year and shifts no later month.
  y -= m <= 2;
  // Integer division truncates toward zero; the -399 turns it into a floor for negative years, so
  // year -1 falls in era -1 and not in era 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Day of a year that starts on 1 March: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388
  // + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

// Exact inverse of days_from_civil, by the same eras and the same years starting in March.
Civil civil_from_days(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes out the leap days gone by before dividing by 365. The last term matters on the final day
  // of an era: for doe 146096 it gives 145999 / 365 = 399, where 146000 would give year 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 go back to the next civil year, undoing the shift made in days_from_civil.
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

std::string iso_day(long days) {
  const Civil c = civil_from_days(days);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
  return text;
}

// Throws unless three integers parted by dashes can be read. It checks no ranges, so the caller
// must give a real month and day.
long parse_day(const std::string& text) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) throw std::runtime_error("UNTIL must be YYYY-MM-DD");
  return days_from_civil(y, m, d);
}

// Upper-case base 36, as the application's references are written.
std::string base36(std::uint64_t value, std::size_t width) {
  std::string out;
  // Digits come out lowest first, hence the insertion at the front. The do-while makes 0 give "0"
  // and not an empty string. With width 5, 7919 gives "63Z", padded to "0063Z".
  do {
    out.insert(out.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36]);
    value /= 36;
  } while (value > 0);
  while (out.size() < width) out.insert(out.begin(), '0');
  // The width is a minimum: a longer number is not cut.
  return out;
}

// Builds prefix-milliseconds-sequence. The milliseconds are the day at 08:00 plus one second per
// sequence number. In fill, for one prefix, the day never goes back while the sequence goes up, so
// the middle part keeps growing and no reference repeats, even once the four-digit tail wraps at
// 36^4.
std::string reference(const char* prefix, long day, std::uint64_t sequence) {
  const std::uint64_t ms = static_cast<std::uint64_t>(day) * 86'400'000ULL + 8 * 3'600'000ULL + sequence * 1000ULL;
  return std::string(prefix) + "-" + base36(ms, 0) + "-" + base36(sequence % (36 * 36 * 36 * 36), 4);
}

// Rounds to the nearest multiple of step, halves upward: 2350 by 100 gives 2400. The cast
// truncates toward zero, so this holds for values of zero or more, which is all that the callers
// pass.
double round_to(double value, double step) { return static_cast<double>(static_cast<long long>(value / step + 0.5)) * step; }

class Db {
 public:
  explicit Db(const char* path) {
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is an error instead of a new empty database.
    const int rc = sqlite3_open_v2(path, &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Taken over before the result is checked, because SQLite usually returns a handle even when
    // the open fails, and that handle must still be closed.
    db_.reset(raw);
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("cannot open ") + path);
  }
  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
      // The message is copied before it is freed, since the exception outlives SQLite's buffer.
      std::string text = message ? message : "?";
      sqlite3_free(message);
      throw std::runtime_error(text);
    }
  }
  StatementHandle prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_.get()));
    return StatementHandle(raw);
  }
  long long last_id() { return sqlite3_last_insert_rowid(db_.get()); }
  // Reads the first column of the first row without looking at the step's result, so it is meant
  // for queries such as COUNT(*) that give exactly one row.
  long long count(const char* sql) {
    StatementHandle statement = prepare(sql);
    sqlite3_step(statement.get());
    return sqlite3_column_int64(statement.get(), 0);
  }
  sqlite3* get() { return db_.get(); }

 private:
  SqliteHandle db_;
};

// One prepared INSERT: bind the values in order, then run it.
class Insert {
 public:
  Insert(Db& db, const char* sql) : db_(db), statement_(db.prepare(sql)) {}
  // SQLite numbers parameters from 1, hence the increment before use. The values must come in the
  // order of $1, $2 and so on.
  Insert& operator<<(long long value) { sqlite3_bind_int64(statement_.get(), ++index_, value); return *this; }
  // Without this overload an int would convert equally well to long long and to double, and the
  // call would be ambiguous.
  Insert& operator<<(int value) { return *this << static_cast<long long>(value); }
  Insert& operator<<(double value) { sqlite3_bind_double(statement_.get(), ++index_, value); return *this; }
  Insert& operator<<(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Many of the strings are temporaries
    // that are gone before run() steps the statement.
    sqlite3_bind_text(statement_.get(), ++index_, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& operator<<(std::nullptr_t) { sqlite3_bind_null(statement_.get(), ++index_); return *this; }
  long long run() {
    if (sqlite3_step(statement_.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_.get()));
    // A reset alone keeps the old bindings; clearing them makes a forgotten value NULL instead of
    // the previous row's. The index goes back to 0 so that the next row starts at $1.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
    index_ = 0;
    // The row id belongs to the connection, which all the Inserts share, so it is read here before
    // another one can replace it.
    return db_.last_id();
  }

 private:
  Db& db_;
  StatementHandle statement_;
  int index_ = 0;
};

// What fill needs to price and count a product. sale_price is for one smallest unit,
// purchase_price for one box; a box holds sub_per_purchase blisters of detail_per_sub units.
struct Medicine {
  long long id;
  std::string name;
  std::string sale_unit;
  std::string sub_unit;
  double detail_per_sub;
  double sub_per_purchase;
  double sale_price;
  double purchase_price;
};

const char* const kCategories[] = {"Antalgique", "Antibiotique", "Antipaludéen", "Vitamines", "Premiers soins", "Hygiène"};
const char* const kSyllables[] = {"pa", "ra", "ce", "ta", "mol", "ami", "xi", "ci", "li", "ne", "do", "ma",
                                  "zo", "lo", "ver", "ti", "cal", "fu", "ro", "sa", "me", "tro", "ni", "da"};
const char* const kForms[] = {"Comprimé", "Gélule", "Sachet", "Sirop", "Ampoule"};
const char* const kDoses[] = {"100 mg", "250 mg", "500 mg", "1 g", "5 mg", "20 mg", "40 mg", "2 %"};
const char* const kFirstNames[] = {"Hery", "Lova", "Mialy", "Rindra", "Fara", "Tiana", "Njaka", "Voahangy", "Fetra", "Haja"};
const char* const kLastNames[] = {"Rabe", "Rakoto", "Randria", "Rasoa", "Razafy", "Andria", "Ravelo", "Rajaona", "Ranaivo", "Ratsimba"};

// Two or three syllables, a space, then a dose. The syllables hold no space, so add_medicines can
// split the name at the first one. Names may repeat; the product code is what tells rows apart.
std::string medicine_name(Random& random) {
  std::string stem;
  const int parts = 2 + random.below(2);
  for (int i = 0; i < parts; ++i) stem += kSyllables[random.below(24)];
  // The syllables start with a lower-case ASCII letter, so this arithmetic gives its capital.
  stem[0] = static_cast<char>(stem[0] - 'a' + 'A');
  return stem + " " + kDoses[random.below(8)];
}

std::vector<Medicine> add_medicines(Db& db, Random& random, int count, long until) {
  Insert insert(db,
                "INSERT INTO products(code,name,generic_name,category,form,dosage,unit,purchase_unit,sub_unit,sale_unit,"
                "sub_per_purchase,detail_per_sub,sale_price_sub,sale_price_purchase,fractional_sale,purchase_price,"
                "sale_price,stock,min_stock,batch_number,expiry_date,prescription_required,active) "
                "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17,$18,$19,$20,$21,$22,$23)");
  std::vector<Medicine> medicines;
  medicines.reserve(static_cast<std::size_t>(count));
  const int sub_counts[] = {2, 3, 5, 10};
  const int detail_counts[] = {4, 10, 12, 15};
  for (int i = 0; i < count; ++i) {
    const std::string name = medicine_name(random);
    const std::string form = kForms[random.below(5)];
    const double per_purchase = sub_counts[random.below(4)];
    const double per_sub = detail_counts[random.below(4)];
    const double purchase = round_to(2000 + random.unit() * 58000, 100);
    // Unit cost plus 30 %, rounded to 10, plus 10. A box at 30000 with 3 blisters of 10 gives 1000
    // * 1.3 = 1300, then 1310. The last 10 outweighs what rounding down can take off, so the price
    // is never zero.
    const double detail = round_to(purchase / (per_purchase * per_sub) * 1.3, 10) + 10;
    // About one product in ten gets 0 to 19 units, below any min_stock set here (20 to 110); the
    // others get 20 to 2019.
    const double stock = random.below(10) == 0 ? random.below(20) : 20 + random.below(2000);
    // From 60 days before until to 1034 days after it, so some batches have already expired.
    const long expiry = until - 60 + random.below(3 * 365);
    const std::string dose = name.substr(name.find(' ') + 1);
    // Chained << operands are evaluated left to right since C++17, so the draws inside keep a
    // fixed order. The blister and box prices are multiples of the unit price: 1310 gives 13100
    // for 10 units and 39300 for 3 blisters.
    insert << ("GEN-" + std::to_string(100000 + i)) << name << name.substr(0, name.find(' ')) << kCategories[i % 6]
           << form << dose << form << "Boîte" << "Plaquette" << form << per_purchase << per_sub << detail * per_sub
           << detail * per_sub * per_purchase << 0 << purchase << detail << stock << 20.0 + random.below(10) * 10
           << ("LOT-" + base36(static_cast<std::uint64_t>(i) * 7919, 5)) << iso_day(expiry)
           << (random.below(5) == 0 ? 1 : 0) << (random.below(100) == 0 ? 0 : 1);
    medicines.push_back({insert.run(), name, form, "Plaquette", per_sub, per_purchase, detail, purchase});
  }
  return medicines;
}

struct Sizes {
  long sales, supplies, debts, months;
};

void fill(Db& db, int medicine_count, int years, long until) {
  // The seed comes from the medicine count and the years but not from until.
  Random random(0x5A4E56454BULL + static_cast<std::uint64_t>(medicine_count) * 31 + static_cast<std::uint64_t>(years));
  const long days = 365L * years;
  // Both ends count: first_day to until is exactly days long. A year is taken as 365 days, leap
  // years included.
  const long first_day = until - days + 1;
  // Multiplied before dividing, so one year gives 33333 sales, 1666 supplies and 333 debts,
  // rounded down. months is per employee, the others are totals.
  const Sizes sizes{100000L * years / 3, 5000L * years / 3, 1000L * years / 3, 12L * years};

  // Must be complete before popular() is used: that function hands out pointers into this vector,
  // which growing it would break.
  std::vector<Medicine> medicines = add_medicines(db, random, medicine_count, until);

  Insert supplier(db, "INSERT INTO suppliers(name,phone,address,nif,stat) VALUES ($1,$2,$3,$4,$5)");
  for (int i = 0; i < 30; ++i) {
    supplier << ("Grossiste " + std::to_string(i + 1)) << ("034 00 " + std::to_string(100 + i)) << "Antananarivo"
             << std::to_string(3000000000LL + i) << std::to_string(46000000000LL + i);
    supplier.run();
  }
  Insert customer(db, "INSERT INTO customers(name,phone,address) VALUES ($1,$2,$3)");
  std::vector<long long> customers;
  for (int i = 0; i < 2000; ++i) {
    // The two indexes give 100 name pairs over 2000 customers; the number at the end keeps each
    // name different.
    customer << (std::string(kFirstNames[i % 10]) + " " + kLastNames[(i / 10) % 10] + " " + std::to_string(i + 1))
             << ("032 " + std::to_string(1000000 + i * 37)) << "Antananarivo";
    customers.push_back(customer.run());
  }

  Insert sale(db, "INSERT INTO sales(reference,customer_id,date,subtotal,discount,total,paid,payment_method,status,created_at) "
                  "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)");
  Insert line(db, "INSERT INTO sale_items(sale_id,product_id,product_name,quantity,sale_unit,base_quantity,unit_price,total) "
                  "VALUES ($1,$2,$3,$4,$5,$6,$7,$8)");
  Insert movement(db, "INSERT INTO stock_movements(product_id,type,quantity,reason,reference,date,created_at) "
                      "VALUES ($1,$2,$3,$4,$5,$6,$7)");
  Insert purchase(db, "INSERT INTO purchases(reference,supplier_id,date,total,paid,created_at) VALUES ($1,$2,$3,$4,$5,$6)");
  Insert purchase_line(db, "INSERT INTO purchase_items(purchase_id,product_id,quantity,unit_price,purchase_unit,base_quantity,"
                           "batch_number,expiry_date) VALUES ($1,$2,$3,$4,$5,$6,$7,$8)");
  Insert credit(db, "INSERT INTO credit_payments(sale_id,date,amount,payment_method) VALUES ($1,$2,$3,$4)");
  Insert expense(db, "INSERT INTO expenses(date,category,label,amount) VALUES ($1,$2,$3,$4)");

  // Squaring the draw favours the front of the list: half of the picks have r below 0.5 and so
  // fall in the first quarter. There must be at least one medicine.
  const auto popular = [&]() {
    const double r = random.unit();
    return &medicines[static_cast<std::size_t>(r * r * static_cast<double>(medicines.size()))];
  };

  long sale_number = 0;
  long supply_number = 0;
  for (long day = first_day; day <= until; ++day) {
    const std::string date = iso_day(day);
    const long offset = day - first_day + 1;
    // The quota is cumulative, so remainders carry over and the last day reaches the exact total.
    // Over three years, 5000 * 1 / 1095 = 4 supplies are due after day one and 9 after day two, so
    // that day adds 5.
    for (; supply_number < sizes.supplies * offset / days; ++supply_number) {
      const std::string ref = reference("ACH", day, static_cast<std::uint64_t>(supply_number));
      struct Line { Medicine* medicine; double boxes; };
      Line lines[5];
      double total = 0;
      // The lines are drawn first because the purchase row needs their total, and written in a
      // second loop because they need the purchase's id.
      for (Line& l : lines) {
        // A braced list is evaluated left to right, so the medicine is drawn before the quantity
        // on any compiler.
        l = {popular(), static_cast<double>(5 + random.below(20))};
        total += l.boxes * l.medicine->purchase_price;
      }
      // Supplier ids are picked directly from 1 to 30, unlike customers, whose ids were kept from
      // run(). The rows with those ids must exist.
      purchase << ref << 1 + random.below(30) << date << total << total << (date + " 09:00:00");
      const long long purchase_id = purchase.run();
      for (const Line& l : lines) {
        // Boxes become smallest units, the unit of the stock movements: 7 boxes of 3 blisters of
        // 10 make 210.
        const double base = l.boxes * l.medicine->sub_per_purchase * l.medicine->detail_per_sub;
        purchase_line << purchase_id << l.medicine->id << l.boxes << l.medicine->purchase_price << "Boîte" << base
                      << ("LOT-" + base36(static_cast<std::uint64_t>(supply_number), 5)) << iso_day(day + 400 + random.below(700));
        purchase_line.run();
        movement << l.medicine->id << "Entrée" << base << ("Approvisionnement : " + std::to_string(static_cast<int>(l.boxes)) + " Boîte")
                 << ref << date << (date + " 09:00:00");
        movement.run();
      }
    }
    for (; sale_number < sizes.sales * offset / days; ++sale_number) {
      const std::string ref = reference("VTE", day, static_cast<std::uint64_t>(sale_number));
      // Hours run from 10 to 18, so they need no padding and fall after the day's supplies at
      // 09:00.
      const std::string at = date + " " + std::to_string(10 + sale_number % 9) + ":00:00";
      struct Line { Medicine* medicine; int quantity; bool blister; };
      Line lines[3];
      double subtotal = 0;
      for (Line& l : lines) {
        l = {popular(), 1 + random.below(3), random.below(4) == 0};
        subtotal += l.quantity * (l.blister ? l.medicine->sale_price * l.medicine->detail_per_sub : l.medicine->sale_price);
      }
      const bool on_credit = random.below(20) == 0;
      // The second draw is made only when the sale is not on credit. A credit sale always has a
      // customer, and so do about one in ten of the others.
      const bool known = on_credit || random.below(10) == 0;
      const double paid = on_credit ? round_to(subtotal / 2, 100) : subtotal;
      // Bound in pieces because an id and a null use different overloads and cannot share one
      // conditional expression. The customer must stay second.
      sale << ref;
      if (known) sale << customers[static_cast<std::size_t>(random.below(2000))];
      else sale << nullptr;
      sale << date << subtotal << 0.0 << subtotal << paid << (random.below(3) == 0 ? "Mobile Money" : "Espèces")
           << (on_credit ? "Crédit" : "Payée") << at;
      const long long sale_id = sale.run();
      for (const Line& l : lines) {
        // Smallest units in the unit sold. Two blisters of 10 give a base quantity of 20, a price
        // of ten units each and a movement of -20.
        const double factor = l.blister ? l.medicine->detail_per_sub : 1;
        const double price = l.medicine->sale_price * factor;
        const std::string unit = l.blister ? l.medicine->sub_unit : l.medicine->sale_unit;
        line << sale_id << l.medicine->id << l.medicine->name << static_cast<double>(l.quantity) << unit
             << l.quantity * factor << price << l.quantity * price;
        line.run();
        movement << l.medicine->id << "Sortie" << -l.quantity * factor
                 << ("Vente de " + std::to_string(l.quantity) + " " + unit) << ref << date << at;
        movement.run();
      }
      if (on_credit && random.below(2) == 0) {
        // A subtotal of 5000 has 2500 paid, and this later payment is 1250 rounded to 1300. The
        // date is capped so that nothing falls after until.
        credit << sale_id << iso_day(day + 7 < until ? day + 7 : until) << round_to((subtotal - paid) / 2, 100) << "Espèces";
        credit.run();
      }
    }
    // Every third day has one expense. Such days are odd and even in turn, so the two labels
    // alternate.
    if (day % 3 == 0) {
      expense << date << "Fonctionnement" << (day % 2 == 0 ? "Électricité" : "Transport") << round_to(5000 + random.unit() * 95000, 100);
      expense.run();
    }
  }

  Insert debt(db, "INSERT INTO customer_debts(reference,customer_id,date,description,amount,paid,status) "
                  "VALUES ($1,$2,$3,$4,$5,$6,$7)");
  Insert debt_payment(db, "INSERT INTO debt_payments(debt_id,date,amount,payment_method) VALUES ($1,$2,$3,$4)");
  for (long i = 0; i < sizes.debts; ++i) {
    // Spreads the debts evenly: over three years, debt 500 falls 547 days after first_day. i stays
    // below the count, so the day never passes until.
    const long day = first_day + i * days / sizes.debts;
    const double amount = round_to(5000 + random.unit() * 200000, 100);
    const bool settled = random.below(3) == 0;
    // An unsettled debt has nothing or about half paid, by a draw of 0 or 1. A settled one makes
    // no such draw.
    const double paid = settled ? amount : round_to(amount * random.below(2) / 2, 100);
    debt << reference("DET", day, static_cast<std::uint64_t>(i)) << customers[static_cast<std::size_t>(random.below(2000))]
         << iso_day(day) << "Médicaments à crédit" << amount << paid << (settled ? "Soldé" : "Crédit");
    const long long debt_id = debt.run();
    // The single payment equals the debt's paid amount, so the two tables agree.
    if (paid > 0) {
      debt_payment << debt_id << iso_day(day + 10 < until ? day + 10 : until) << paid << "Espèces";
      debt_payment.run();
    }
  }

  Insert employee(db, "INSERT INTO employees(employee_code,last_name,first_name,job_title,hire_date,base_salary,dependents) "
                      "VALUES ($1,$2,$3,$4,$5,$6,$7)");
  Insert payslip(db, "INSERT INTO payslips(reference,employee_id,period,pay_date,base_salary,gross_salary,taxable_salary,"
                     "cnaps_employee,cnaps_employer,ostie_employee,ostie_employer,irsa,total_earnings,total_deductions,"
                     "net_salary) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15)");
  Insert payslip_line(db, "INSERT INTO payslip_items(payslip_id,code,label,field_type,amount,taxable,social_base) "
                          "VALUES ($1,$2,$3,$4,$5,$6,$7)");
  const Civil last = civil_from_days(until);
  for (int e = 0; e < 20; ++e) {
    const double salary = 300000 + 50000 * (e % 8);
    employee << ("EMP-" + std::to_string(1001 + e)) << kLastNames[e % 10] << kFirstNames[(e + 3) % 10]
             << (e == 0 ? "Pharmacien" : "Vendeur") << iso_day(first_day - 30) << salary << e % 4;
    const long long employee_id = employee.run();
    for (long m = 0; m < sizes.months; ++m) {
      // Months are counted as year * 12 + month from 0, which makes stepping back over a new year
      // plain subtraction. With until in March 2026 and 12 months, m = 0 gives 24314 - 11 = 24303,
      // or "2025-04", and the last m gives "2026-03".
      const long index = last.year * 12L + (last.month - 1) - (sizes.months - 1 - m);
      char period[24];
      std::snprintf(period, sizeof period, "%04ld-%02ld", index / 12, index % 12 + 1);
      // The 20000 is the transport allowance written as the payslip's line below; the two must
      // stay equal.
      const double gross = salary + 20000;
      const double cnaps = round_to(gross * 0.01, 1), ostie = round_to(gross * 0.01, 1);
      // Only what exceeds 350000 is charged, at 5 %, plus a flat 3000. A salary of 300000 gives
      // 320000 gross, 3200 twice, nothing over the threshold, so 3000 here, 9400 deducted and
      // 310600 net.
      const double irsa = round_to((gross - cnaps - ostie - 350000 > 0 ? gross - cnaps - ostie - 350000 : 0) * 0.05, 1) + 3000;
      const double deductions = cnaps + ostie + irsa;
      std::string period_text = period;
      // The period without its dash, then employee * 1000 + month index, which keeps references
      // apart for up to 1000 months. The pay day, the 28th, exists in every month.
      payslip << ("PAY-" + period_text.substr(0, 4) + period_text.substr(5) + "-" + base36(static_cast<std::uint64_t>(e) * 1000 + m, 6))
              << employee_id << period_text << (period_text + "-28") << salary << gross << gross - cnaps - ostie << cnaps
              << round_to(gross * 0.13, 1) << ostie << round_to(gross * 0.05, 1) << irsa << gross << deductions
              << gross - deductions;
      const long long payslip_id = payslip.run();
      payslip_line << payslip_id << "transport" << "Indemnité de transport" << "earning" << 20000.0 << 1 << 1;
      payslip_line.run();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s DB MEDICINES YEARS UNTIL(YYYY-MM-DD)\n", argv[0]);
    return 2;
  }
  try {
    const auto started = std::chrono::steady_clock::now();
    Db db(argv[1]);
    // A second run would add the history twice, so a database with sales is refused before
    // anything is written.
    if (db.count("SELECT COUNT(*) FROM sales") != 0) throw std::runtime_error("the database already holds sales");
    // Must come before BEGIN, as SQLite does not change this setting inside a transaction. Commits
    // no longer wait for the disk, so a power cut during the fill can damage the file.
    db.exec("PRAGMA synchronous = OFF");
    // One transaction for all the rows: without it each INSERT would commit on its own. If fill
    // throws, COMMIT is never reached and no row is kept.
    db.exec("BEGIN");
    fill(db, std::atoi(argv[2]), std::atoi(argv[3]), parse_day(argv[4]));
    db.exec("COMMIT");
    // Runs after COMMIT because a checkpoint cannot complete inside the open transaction. In WAL
    // mode it moves the rows into the main file and empties the log.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("filled %s: %lld medicines, %lld sales, %lld lines, %lld movements in %.1f s\n", argv[1],
                db.count("SELECT COUNT(*) FROM products"), db.count("SELECT COUNT(*) FROM sales"),
                db.count("SELECT COUNT(*) FROM sale_items"), db.count("SELECT COUNT(*) FROM stock_movements"), seconds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pharmacy_fill: %s\n", error.what());
    return 1;
  }
  return 0;
}
