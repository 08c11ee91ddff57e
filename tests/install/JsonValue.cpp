/*
 * Parses JSON text into a JsonValue tree by recursive descent, in one pass over a shared read
 * position. ParseJson builds a Reader, whose Document method reads one value and then insists that
 * only white space remains. Arrays and objects call back into the value parser for their contents,
 * so nesting in the text becomes call depth. Failure travels up as a false return, while the
 * message stays in the reader until ParseJson hands it over.
 */
#include "JsonValue.h"

#include <cctype>
#include <cstdlib>

namespace eis::test {
namespace {

class Reader {
  public:
    explicit Reader(const std::string& text) : m_text(text) {}

    bool Document(JsonValue& out) {
        if (!Value(out)) {
            return false;
        }
        SkipSpace();
        return m_pos == m_text.size() || Fail("text after the value");
    }
    const std::string& Error() const { return m_error; }

  private:
    // Keeps only the first message, because the innermost failure is reported first: a bad escape
    // in a member name stays the reason although Object then adds its own. The constant false lets
    // callers write "condition || Fail(...)".
    bool Fail(const std::string& why) {
        if (m_error.empty()) {
            m_error = "offset " + std::to_string(m_pos) + ": " + why;
        }
        return false;
    }
    void SkipSpace() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
            ++m_pos;
        }
    }
    // Consumes c only on a match; a miss records no error, so callers can probe for optional
    // punctuation.
    bool Take(char c) {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool Word(const char* word) {
        const std::string w(word);
        if (m_text.compare(m_pos, w.size(), w) != 0) {
            return Fail("unknown word");
        }
        m_pos += w.size();
        return true;
    }

    // The first character alone selects the parser, and each one expects m_pos still on that
    // character. Number comes last and also rejects whatever starts no value, such as the ']' in
    // "[1,]".
    bool Value(JsonValue& out) {
        SkipSpace();
        if (m_pos >= m_text.size()) {
            return Fail("value expected");
        }
        const char c = m_text[m_pos];
        if (c == '{') {
            return Object(out);
        }
        if (c == '[') {
            return Array(out);
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return String(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Kind::Boolean;
            out.boolean = c == 't';
            return Word(out.boolean ? "true" : "false");
        }
        if (c == 'n') {
            out.kind = JsonValue::Kind::Null;
            return Word("null");
        }
        return Number(out);
    }

    bool Number(JsonValue& out) {
        // strtod needs the terminator that c_str() guarantees. The check below turns away "+1" or
        // "nan", which strtod would accept.
        const char* start = m_text.c_str() + m_pos;
        if (!(*start == '-' || std::isdigit(static_cast<unsigned char>(*start)))) {
            return Fail("value expected");
        }
        char* end = nullptr;
        out.kind = JsonValue::Kind::Number;
        out.number = std::strtod(start, &end);
        m_pos += static_cast<size_t>(end - start);
        return true;
    }

    bool String(std::string& out) {
        ++m_pos;  // opening quote
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("control character in a string");
            }
            if (c == '\\') {
                if (m_pos >= m_text.size() ||
                    std::string("\"\\/bfnrtu").find(m_text[m_pos]) == std::string::npos) {
                    return Fail("bad escape");
                }
                // For \" this stores the quote without ending the string; for \n it stores the
                // letter n.
                out.push_back(m_text[m_pos++]);  // the escaped character, undecoded
                continue;
            }
            out.push_back(c);
        }
        return Fail("unterminated string");
    }

    bool Array(JsonValue& out) {
        ++m_pos;
        out.kind = JsonValue::Kind::Array;
        if (Take(']')) {
            return true;
        }
        do {
            // The element is parsed in place; nested calls grow only its own items, so the
            // reference stays valid.
            out.items.emplace_back();
            if (!Value(out.items.back())) {
                return false;
            }
        } while (Take(','));
        return Take(']') || Fail("',' or ']' expected");
    }

    bool Object(JsonValue& out) {
        ++m_pos;
        out.kind = JsonValue::Kind::Object;
        if (Take('}')) {
            return true;
        }
        do {
            // String steps over its first character unchecked, so m_pos must already be on the
            // quote.
            SkipSpace();
            std::string name;
            if (m_pos >= m_text.size() || m_text[m_pos] != '"' || !String(name)) {
                return Fail("member name expected");
            }
            if (!Take(':')) {
                return Fail("':' expected");
            }
            if (!Value(out.members[name])) {
                return false;
            }
        } while (Take(','));
        return Take('}') || Fail("',' or '}' expected");
    }

    const std::string& m_text;
    size_t m_pos = 0;
    std::string m_error;
};

}  // namespace

// The pointer refers into this value's own map, so it must not outlive it.
const JsonValue* JsonValue::Member(const std::string& name) const {
    auto found = members.find(name);
    return found != members.end() ? &found->second : nullptr;
}

std::optional<JsonValue> ParseJson(const std::string& text, std::string* error) {
    Reader reader(text);
    JsonValue value;
    if (!reader.Document(value)) {
        // The message is written only on failure; on success the caller's string keeps its old
        // content.
        if (error != nullptr) {
            *error = reader.Error();
        }
        return std::nullopt;
    }
    return value;
}

}  // namespace eis::test
