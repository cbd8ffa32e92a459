/*
 * Writes cards as CSV and reads CSV back into cards. exportCsv writes the header row and, per
 * record, its lines, memos and note converted from CP437 to UTF-8. readCsv splits the text into
 * rows with parseCsv, finds the row where the table starts, and checks that every row has the
 * first row's width. It then chooses one of three readings: this program's own header, a header
 * read by meaning into contacts through csv_columns, or plain column order through cardOfRow. An
 * error in parsing or in the table's shape returns the error and no cards.
 */
#include "exchange/csv.h"

#include <array>
#include <span>

#include "exchange/card_layout.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_contact.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_lines.h"
#include "exchange/vcard_writer.h"
#include "platform/ascii_case.h"

namespace quorva::exchange {

namespace {

// Written by exportCsv and recognised by isOurHeader; the column order here is the order of every
// exported row.
constexpr std::array<std::string_view, 10> kHeader = {"Line 1", "Line 2", "Line 3", "Line 4", "Line 5",
                                                      "Memo 1", "Memo 2", "Memo 3", "Memo 4", "Note"};
// The 0-based index of "Note" in kHeader.
constexpr int kNoteColumn = 9;
// How far down a program's header may stand, after lines of notes.
constexpr std::size_t kLinesBeforeHeader = 5;
// The rows read below a header of no known names, to see that it stands over data.
constexpr std::size_t kRowsShowingData = 20;

// Quotes only when needed. Text without a comma, quote, CR or LF passes as it is; anything else is
// wrapped and its quotes doubled, so say "hi" becomes "say ""hi""" with outer quotes.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') out += "\"\"";
        else out.push_back(ch);
    }
    return out + "\"";
}

bool isOurHeader(const std::vector<std::string>& fields) {
    // Exactly ten fields, each equal to its kHeader name after trimming and ignoring case.
    if (fields.size() != kHeader.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!equalIgnoringCase(trim(fields[i]), kHeader[i])) return false;
    return true;
}

enum class Provenance { Ours, Foreign };

// The lines of a field as card text: this program's own export exactly,
// anything else converted.
std::vector<std::string> cardLines(std::string_view utf8, Provenance provenance, Cp437Transliterator& converter,
                                   CardReport& report) {
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(utf8)) {
        // Our own export is taken back byte for byte when the line maps exactly to CP437.
        // Otherwise, and for any foreign text, the characters are transliterated and the
        // replacements counted in the report.
        std::optional<std::string> exact = provenance == Provenance::Ours ? utf8ToCp437Exact(line) : std::nullopt;
        if (!exact) {
            const auto characters = decodeUtf8(line);
            // A line that is not valid UTF-8 becomes an empty line.
            Cp437Text text = converter.convert(characters ? *characters : std::u32string{});
            report.replacedCharacters += text.replaced();
            exact = text.text;
        }
        lines.push_back(*exact);
    }
    return lines;
}

// The separator goes only between items; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? "" : std::string(separator)) + lines[i];
    return out;
}

// A row read by column order: five lines, four memos, the note; further
// columns into the note, named by the header when there is one.
ImportedCard cardOfRow(const CsvRow& row, const std::vector<std::string>& names, Provenance provenance,
                       Cp437Transliterator& converter) {
    ImportedCard imported;
    imported.firstLine = row.line;
    CardReport& report = imported.report;
    Record record = makeBlankRecord();
    record.setLine(3, "");
    NoteBuilder note;
    std::vector<std::pair<std::string, std::vector<std::string>>> spills;
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        const std::vector<std::string> lines = cardLines(row.fields[i], provenance, converter, report);
        const std::string& text = lines.front();
        // A column is named by its trimmed header cell, or by its 1-based position when there is
        // no header or the cell is blank: index 5 gives "Column 6".
        const std::string name = i < names.size() && !trim(names[i]).empty()
                                     ? joined(cardLines(trim(names[i]), Provenance::Foreign, converter, report), " ")
                                     : "Column " + std::to_string(i + 1);
        const bool oneLine = lines.size() == 1;
        if (i < static_cast<std::size_t>(kRecordLines) && oneLine && text.size() <= static_cast<std::size_t>(kLineWidth)) {
            record.setLine(static_cast<int>(i) + 1, text);
        } else if (i >= static_cast<std::size_t>(kRecordLines) && i < static_cast<std::size_t>(kNoteColumn) && oneLine &&
                   text.size() <= static_cast<std::size_t>(kMemoWidth)) {
            // Columns 6–9 fill memos 1–4: with five record lines, index 5 gives memo 1.
            record.setMemo(static_cast<int>(i) - kRecordLines + 1, text);
        } else if (i == static_cast<std::size_t>(kNoteColumn)) {
            // The note column goes into the note whole. A field holding only "\n", as exportCsv
            // writes for a note of blank lines, is not empty and still makes a note.
            if (!row.fields[i].empty()) note.add(lines, "Note", report);
        } else if (!trim(row.fields[i]).empty()) {
            std::vector<std::string> labelled = lines;
            labelled.front() = name + ": " + labelled.front();
            spills.emplace_back(name, labelled);
        }
    }
    // A blank line separates the note column's text from spilled columns only when both are there.
    if (!spills.empty() && !note.empty()) note.addBlankLine();
    for (const auto& [name, lines] : spills) {
        note.add(lines, name, report);
        // The report lists spilled columns by name, in column order.
        report.spilled.push_back(name);
    }
    imported.card = Card{record, note.note()};
    return imported;
}

}  // namespace

// Every row keeps ten fields: after the ninth field's comma comes the note or nothing, so a record
// without a note ends in an empty tenth field.
std::string exportCsv(std::span<const Record> records, const NoteLookup& notes) {
    std::string out;
    for (std::size_t i = 0; i < kHeader.size(); ++i) out += (i == 0 ? "" : ",") + std::string(kHeader[i]);
    out += "\r\n";
    for (const Record& record : records) {
        // Trailing spaces are trimmed before the exact CP437-to-UTF-8 conversion.
        for (int n = 1; n <= kRecordLines; ++n) out += csvField(cp437ToUtf8Exact(trimRight(record.line(n)))) + ",";
        for (int m = 1; m <= kMemoLines; ++m) out += csvField(cp437ToUtf8Exact(trimRight(record.memo(m)))) + ",";
        // A note is looked up only for a record that has one and only when a lookup is given; the
        // lookup may still find none.
        std::optional<NoteText> note = record.hasNote() && notes ? notes(record) : std::nullopt;
        if (note) {
            const std::vector<std::string> lines = noteBody(*note);
            std::string body;
            // Note lines are joined with LF, while the row itself ends with CRLF.
            for (std::size_t i = 0; i < lines.size(); ++i) body += (i == 0 ? "" : "\n") + cp437ToUtf8Exact(lines[i]);
            // A note of blank lines is still a note: one blank line tells it from none.
            out += csvField(body.empty() ? "\n" : body);
        }
        out += "\r\n";
    }
    return out;
}

// Reads row by row and field by field, counting physical lines from 1 so that rows and errors name
// where they begin.
CsvTable parseCsv(std::string_view text) {
    CsvTable table;
    int line = 1;
    std::size_t i = 0;
    // Any error drops every row read so far and leaves only the error.
    auto fail = [&](int at, std::string message) {
        table.rows.clear();
        table.error = ImportError{at, std::move(message)};
        return table;
    };
    while (i < text.size()) {
        CsvRow row;
        row.line = line;
        std::string field;
        // lineStart marks the start of the current physical line, for the length limit.
        std::size_t lineStart = i;
        bool rowDone = false;
        while (!rowDone) {
            // A quote opens a quoted field only as the field's first character.
            if (i < text.size() && text[i] == '"') {
                const int quoteLine = line;
                ++i;
                while (true) {
                    if (i >= text.size()) return fail(quoteLine, "quoted field not closed");
                    if (text[i] == '"') {
                        // A doubled quote stands for one quote and does not end the field.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A line end inside a quoted field advances the line count and restarts the
                    // line-length measure.
                    if (text[i] == '\n') {
                        ++line;
                        lineStart = i + 1;
                    }
                    // CR is dropped inside quotes too, so a CRLF in a field reads as LF.
                    if (text[i] != '\r') field.push_back(text[i]);
                    ++i;
                    if (field.size() > kMaxLineOctets) return fail(quoteLine, "field longer than 1 MiB");
                }
            }
            // After a closing quote, or for an unquoted field, characters up to the next comma or
            // LF join the field: "ab"c reads as abc.
            while (i < text.size() && text[i] != ',' && text[i] != '\n') {
                if (text[i] != '\r') field.push_back(text[i]);
                ++i;
            }
            // The limit is measured on the physical line, with CRs and quoted text included.
            if (i - lineStart > kMaxLineOctets) return fail(line, "line longer than 1 MiB");
            row.fields.push_back(std::move(field));
            field.clear();
            // A row ends at LF or at the end of the text; the line count moves past the LF only
            // when there is one.
            if (i >= text.size() || text[i] == '\n') {
                rowDone = true;
                if (i < text.size()) {
                    ++line;
                    lineStart = i + 1;
                }
            }
            // Steps past the comma or LF that ended the field.
            ++i;
        }
        // An empty line gives one empty field and is dropped, while a line of just "," gives two
        // empty fields and stays a row. A final LF adds no row.
        const bool blank = row.fields.size() == 1 && row.fields[0].empty();
        if (!blank) table.rows.push_back(std::move(row));
    }
    return table;
}

ImportResult readCsv(std::string_view text, ImportContext& context) {
    ImportResult result;
    result.format = ImportFormat::Csv;
    CsvTable table = parseCsv(text);
    if (table.error) {
        result.error = table.error;
        return result;
    }
    // Empty text, or text of blank lines only, gives no cards and no error.
    if (table.rows.empty()) return result;
    // A program's header after lines of its own (LinkedIn's notes): the table starts there.
    std::size_t start = 0;
    // Looks at rows 2 to 6 for a known program's header that is wider than every row above it,
    // unless the first row is this program's own header; the first such row starts the table. For
    // example, two one-field note lines followed by a seven-column program header on row 3 make
    // the table start there.
    for (std::size_t r = 1; r < table.rows.size() && r <= kLinesBeforeHeader && start == 0; ++r) {
        const std::size_t width = table.rows[r].fields.size();
        bool narrower = true;
        for (std::size_t before = 0; before < r; ++before) narrower = narrower && table.rows[before].fields.size() < width;
        if (narrower && !isOurHeader(table.rows[0].fields) && readProgramHeader(table.rows[r].fields)) start = r;
    }
    const std::span<const CsvRow> rows = std::span<const CsvRow>(table.rows).subspan(start);
    // The table's first row, header or data, sets the width every row must have.
    const std::size_t columns = rows.front().fields.size();
    // A single column, such as text without commas, is taken for neither format.
    if (columns < 2) {
        result.error = ImportError{rows.front().line, "neither vCard nor CSV (no BEGIN:VCARD, no commas)"};
        return result;
    }
    for (const CsvRow& row : rows) {
        if (row.fields.size() != columns) {
            result.error = ImportError{row.line, std::to_string(row.fields.size()) + " fields where the first row has " +
                                                     std::to_string(columns)};
            return result;
        }
    }
    // With our own header, every later row is read by column order, exactly, and the header names
    // serve as labels.
    if (isOurHeader(rows.front().fields)) {
        for (std::size_t r = 1; r < rows.size(); ++r)
            result.cards.push_back(cardOfRow(rows[r], rows.front().fields, Provenance::Ours, context.text));
        return result;
    }
    std::vector<std::vector<std::string>> below;
    // Up to 20 rows below the first are the sample readCsvHeader uses to judge a header of plain
    // words.
    for (std::size_t r = 1; r < rows.size() && r <= kRowsShowingData; ++r) below.push_back(rows[r].fields);
    const std::optional<CsvHeader> header = readCsvHeader(rows.front().fields, below);
    // The program a header was recognised as becomes the result's source; a header of common or
    // plain names gives an empty name.
    if (header) result.source = header->program;
    // Without a header, the first row is data too.
    for (std::size_t r = header ? 1 : 0; r < rows.size(); ++r) {
        // Rows under a header that names a person or an organisation are laid out as contacts, and
        // the row's first line is set here from the row.
        if (header && header->byMeaning) {
            ImportedCard card = layOutContact(contactOfRow(rows[r].fields, header->columns), context);
            card.firstLine = rows[r].line;
            result.cards.push_back(std::move(card));
        } else {
            // All other rows are read by column order, labelled with the header names when there
            // is a header.
            result.cards.push_back(cardOfRow(rows[r], header ? rows.front().fields : std::vector<std::string>{},
                                             Provenance::Foreign, context.text));
        }
    }
    return result;
}

}  // namespace quorva::exchange
