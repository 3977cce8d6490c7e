/*
 * Parses a backup as a stream of JSON events, so the whole document is never held in memory.
 * ChunkedChars reads slices, ChunkIterator shows them to the parser, and the parser calls
 * BackupSax, where key() notes what the next value belongs to and scalar(), open() and close()
 * judge it by the current place. A finished row is checked, then given to the sink. The first
 * fault stops the parsing. Some checks can only be made at the end, so the sink may already have
 * received rows of a file that outcome() refuses.
 */
#include "backup_reader.hpp"

#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "backup_row_links.hpp"

namespace zanvek {

namespace {

using nlohmann::json;

// The values that stand for a table without rows, as for the page: null,
// false, 0 and the empty text.
bool empty_looking(const BackupValue& value) {
  return std::visit(
      [](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::nullptr_t>) return true;
        else if constexpr (std::is_same_v<Held, std::string>) return held.empty();
        else return held == 0;
      },
      value);
}

// The file a slice at a time: read from a std::istream directly, the parser
// would go through the stream buffer for every character, several times slower.
class ChunkedChars {
 public:
  ChunkedChars(std::istream& in, const std::function<void(std::uint64_t)>& consumed)
      : in_(in), consumed_(consumed), buffer_(1 << 20) {}

  // Must be asked before current(): it is what loads the next slice once the present one is used
  // up.
  bool at_end() { return position_ < size_ ? false : !refill(); }
  char current() const { return buffer_[position_]; }
  void advance() { ++position_; }

 private:
  // Whether a new slice came.
  [[gnu::noinline]] bool refill() {
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    size_ = static_cast<std::size_t>(in_.gcount());
    position_ = 0;
    read_ += size_;
    // Reports the running total of bytes read, which may be up to one slice (1 MiB) ahead of what
    // has been parsed.
    if (consumed_ && size_ > 0) consumed_(read_);
    return size_ > 0;
  }

  std::istream& in_;
  const std::function<void(std::uint64_t)>& consumed_;
  std::vector<char> buffer_;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  std::uint64_t read_ = 0;
};

// What the parser needs of an input iterator; the default one is the end.
class ChunkIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  ChunkIterator() = default;
  explicit ChunkIterator(ChunkedChars* chars) : chars_(chars) {}

  char operator*() const { return chars_->current(); }
  ChunkIterator& operator++() {
    chars_->advance();
    return *this;
  }
  // Meant for comparison with the end iterator only: two iterators that are both not at the end
  // count as equal. The comparison may read from the stream.
  bool operator==(const ChunkIterator& other) const { return at_end() == other.at_end(); }

 private:
  bool at_end() const { return chars_ == nullptr || chars_->at_end(); }

  // Copies of an iterator share this source, so advancing one advances them all.
  ChunkedChars* chars_ = nullptr;
};

// A state machine over the nesting of the file. For {"tables": {"t": [{"c": 1}]}} with known
// names, `where_` goes start, top, tables, rows, row, and back out as each level closes. A
// callback returning false stops the parser, and each such return goes through fail(), so a reason
// is always kept.
class BackupSax {
 public:
  explicit BackupSax(BackupRowSink* sink) : sink_(sink) {}

  bool null() { return scalar(nullptr); }
  bool boolean(bool value) { return scalar(value); }
  bool number_integer(json::number_integer_t value) { return scalar(value); }
  bool number_unsigned(json::number_unsigned_t value) { return scalar(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return scalar(value); }
  bool string(json::string_t& value) { return scalar(value); }
  bool binary(json::binary_t&) { return fail(kIncompatibleFileText); }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    // Names inside a passed-over value must not replace the member, table or column being tracked
    // outside it.
    if (skipping_ > 0) return true;
    switch (where_) {
      case Where::top: member_ = name; return true;
      case Where::tables:
        table_ = find_backup_table(name);
        // Only known tables are held to appearing once; an unknown name leaves `table_` null and
        // its value is passed over.
        if (table_ && !tables_met_.insert(name).second) {
          return fail("la table " + name + " figure deux fois dans le fichier");
        }
        return true;
      case Where::row: column_ = table_->column_index(name); return true;
      default: return true;
    }
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    return fail("le fichier n’est pas un JSON valide (octet " + std::to_string(position) + ")");
  }

  // The file's own faults say to take another backup; the sink's say their own way on.
  Outcome<BackupSummary> outcome() {
    if (failure_) return Failure{sink_failed_ ? *failure_ : with_another_backup(*failure_)};
    // Decided after the whole file because "app" may come after "tables".
    if (!app_ok_ || !tables_object_) return Failure{with_another_backup(kIncompatibleFileText)};
    if (auto fault = links_.fault()) return Failure{with_another_backup(*fault)};
    summary_.orphans = links_.orphans();
    return summary_;
  }

 private:
  enum class Where { start, top, tables, rows, row, end };

  bool fail(std::string text) {
    // The first reason wins, so the message names the earliest fault.
    if (!failure_) failure_ = std::move(text);
    return false;
  }

  std::string table_name() const { return std::string(table_->name); }

  // Accounts that are not a list are not read: the accounts in place stay.
  bool accounts_left_alone() const { return table_ && table_->name == "user_accounts"; }

  bool scalar(BackupValue value) {
    if (skipping_ > 0) return true;
    switch (where_) {
      case Where::start: return fail(kIncompatibleFileText);
      case Where::top:
        if (member_ == "app") {
          const auto* text = std::get_if<std::string>(&value);
          // A repeated "app" counts by its last value, and a value that is not text makes the file
          // incompatible.
          app_ok_ = text && *text == "ZANVEK_OFFLINE";
        }
        // Anything but an object would restore as 23 empty tables.
        if (member_ == "tables") return fail(kIncompatibleFileText);
        return true;
      case Where::tables:
        // For a known table other than the accounts, null, false, 0 or "" means no rows, while 5
        // or "x" is refused.
        if (table_ && !accounts_left_alone() && !empty_looking(value)) {
          return fail("la table " + table_name() + " du fichier n’est pas une liste");
        }
        return true;
      case Where::rows: return fail("une ligne de la table " + table_name() + " n’est pas un objet");
      case Where::row:
        if (column_) keep(*column_, std::move(value));
        return true;
      case Where::end: return true;
    }
    return true;
  }

  // Same column twice: its first place, its last value.
  void keep(std::size_t column, BackupValue value) {
    for (auto& member : row_) {
      if (member.column == column) {
        member.value = std::move(value);
        return;
      }
    }
    row_.push_back({column, std::move(value)});
  }

  bool open(bool object) {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    switch (where_) {
      case Where::start:
        if (!object) return fail(kIncompatibleFileText);
        where_ = Where::top;
        return true;
      case Where::top:
        // An object or a list is no valid "app" either, and it overrides an earlier right one, as
        // a scalar would.
        if (member_ == "app") app_ok_ = false;
        if (member_ != "tables") break;
        if (!object || tables_met_top_) return fail(kIncompatibleFileText);
        tables_met_top_ = true;
        tables_object_ = true;
        where_ = Where::tables;
        return true;
      case Where::tables:
        // Unknown tables are passed over whatever they hold, and so is an object in place of the
        // accounts list.
        if (!table_ || (object && accounts_left_alone())) break;
        if (object) return fail("la table " + table_name() + " du fichier n’est pas une liste");
        where_ = Where::rows;
        return true;
      case Where::rows:
        if (!object) return fail("une ligne de la table " + table_name() + " n’est pas un objet");
        row_.clear();
        where_ = Where::row;
        return true;
      case Where::row:
        // A nested value is tolerated under an unknown column, but under a known one it would lose
        // data silently, so it is refused.
        if (!column_) break;
        return fail("la colonne " + std::string(table_->known_columns[*column_]) + " d’une ligne de la table " + table_name() +
                    " ne tient pas une valeur simple (texte, nombre, booléen ou null)");
      case Where::end: break;
    }
    // Reached for values to pass over. With [1, {"a": 2}] the depth goes 1, 2, 1, 0, and `where_`
    // is untouched, so reading resumes at the same level.
    skipping_ = 1;
    return true;
  }

  bool close() {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    switch (where_) {
      // Only at its closing brace is a row complete, with repeated columns merged, so it is
      // checked and delivered here.
      case Where::row:
        if (row_.empty()) return fail("une ligne de la table " + table_name() + " ne nomme aucune colonne connue");
        // Comes before the sink, so a row refused for its links is never delivered.
        if (auto refused = links_.row(*table_, row_)) return fail(std::move(*refused));
        ++summary_.rows;
        // Set per row: an empty accounts list does not count as replacing the accounts.
        if (table_->name == "user_accounts") summary_.replaces_accounts = true;
        if (sink_) {
          try {
            sink_->row(*table_, row_);
          } catch (const std::runtime_error& error) {
            // Makes outcome() return the sink's text as it is, without the advice to choose
            // another file. Exceptions of other kinds pass through the parser to the caller.
            sink_failed_ = true;
            return fail(error.what());
          }
        }
        where_ = Where::rows;
        return true;
      case Where::rows: where_ = Where::tables; return true;
      case Where::tables: where_ = Where::top; return true;
      default: where_ = Where::end; return true;
    }
  }

  BackupRowSink* sink_;
  Where where_ = Where::start;
  int skipping_ = 0;  // depth inside a value that is passed over
  std::string member_;
  const BackupTable* table_ = nullptr;
  std::set<std::string> tables_met_;
  std::optional<std::size_t> column_;  // the known column the coming value is for
  // Reused for each row and cleared when the next one opens, so a sink that keeps a row must copy
  // it.
  BackupRow row_;
  bool app_ok_ = false;
  bool tables_object_ = false;
  bool tables_met_top_ = false;
  std::optional<std::string> failure_;
  bool sink_failed_ = false;
  BackupRowLinks links_;
  BackupSummary summary_;
};

}  // namespace

std::string with_another_backup(const std::string& reason) {
  // Avoids a doubled full stop: "x" and "x." both continue as "x. Choisissez".
  const bool ended = !reason.empty() && reason.back() == '.';
  return reason + (ended ? " " : ". ") + "Choisissez une autre sauvegarde : ce fichier ne peut pas être restauré.";
}

Outcome<BackupSummary> read_backup(std::istream& in, BackupRowSink* sink,
                                   const std::function<void(std::uint64_t)>& consumed) {
  BackupSax sax(sink);
  ChunkedChars chars(in, consumed);
  // The returned flag is not needed, since a stop leaves its reason in `sax`.
  json::sax_parse(ChunkIterator(&chars), ChunkIterator(), &sax);
  return sax.outcome();
}

}  // namespace zanvek
