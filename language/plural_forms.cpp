#include "language/plural_forms.h"

#include <cctype>
#include <initializer_list>
#include <limits>
#include <vector>

// The expression is read by recursive descent into a flat list of nodes
// (children before their parents) and evaluated from its last node.
struct PluralForms::Expression {
    enum class Kind { Number, N, Not, Multiply, Divide, Remainder, Add, Subtract, Less, Greater, LessOrEqual,
                      GreaterOrEqual, Equal, NotEqual, And, Or, Choice };
    struct Node {
        Kind kind;
        unsigned long number;
        std::size_t operands[3];
    };
    std::vector<Node> nodes;
};

namespace {

using Kind = PluralForms::Expression::Kind;
using Node = PluralForms::Expression::Node;

// gettext's rules nest a few levels; a deeper one is no catalogue's.
constexpr int MaximumDepth = 64;
// More forms than any language has (Arabic has six).
constexpr unsigned long MaximumCount = 16;

class ExpressionReader {
public:
    explicit ExpressionReader(std::string_view expression) : text(expression) {}

    // The whole text as one expression, the nodes appended to `nodes`.
    bool ReadWhole(std::vector<Node>& into) {
        nodes = &into;
        if (!Conditional(0)) return false;
        SkipSpace();
        return at == text.size();
    }

private:
    std::string_view text;
    std::size_t at = 0;
    std::vector<Node>* nodes = nullptr;

    void SkipSpace() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    }
    bool Take(std::string_view token) {
        SkipSpace();
        if (text.substr(at, token.size()) != token) return false;
        at += token.size();
        return true;
    }
    // `token` that is not the start of a longer one ("<" not of "<=").
    bool TakeAlone(std::string_view token, char notFollowedBy) {
        SkipSpace();
        if (text.substr(at, token.size()) != token) return false;
        if (at + token.size() < text.size() && text[at + token.size()] == notFollowedBy) return false;
        at += token.size();
        return true;
    }
    std::size_t Add(Kind kind, std::size_t a = 0, std::size_t b = 0, std::size_t c = 0, unsigned long number = 0) {
        nodes->push_back({kind, number, {a, b, c}});
        return nodes->size() - 1;
    }
    std::size_t Last() const { return nodes->size() - 1; }

    // condition ? a : b, right to left.
    bool Conditional(int depth) {
        if (depth > MaximumDepth || !Or(depth)) return false;
        if (!Take("?")) return true;
        const std::size_t condition = Last();
        if (!Conditional(depth + 1)) return false;
        const std::size_t whenTrue = Last();
        if (!Take(":") || !Conditional(depth + 1)) return false;
        Add(Kind::Choice, condition, whenTrue, Last());
        return true;
    }

    // A left-to-right level of binary operators, each operand read by `next`.
    struct Operator {
        std::string_view token;
        char notFollowedBy;
        Kind kind;
    };
    template <typename Next>
    bool Binary(int depth, std::initializer_list<Operator> operators, Next next) {
        if (!next(depth)) return false;
        for (;;) {
            const Operator* found = nullptr;
            for (const Operator& candidate : operators) {
                if (TakeAlone(candidate.token, candidate.notFollowedBy)) {
                    found = &candidate;
                    break;
                }
            }
            if (found == nullptr) return true;
            const std::size_t left = Last();
            if (!next(depth)) return false;
            Add(found->kind, left, Last());
        }
    }
    bool Or(int depth) {
        return Binary(depth, {{"||", '\0', Kind::Or}}, [this](int d) { return And(d); });
    }
    bool And(int depth) {
        return Binary(depth, {{"&&", '\0', Kind::And}}, [this](int d) { return Equality(d); });
    }
    bool Equality(int depth) {
        return Binary(depth, {{"==", '\0', Kind::Equal}, {"!=", '\0', Kind::NotEqual}},
                      [this](int d) { return Relation(d); });
    }
    bool Relation(int depth) {
        return Binary(depth,
                      {{"<=", '\0', Kind::LessOrEqual}, {">=", '\0', Kind::GreaterOrEqual}, {"<", '=', Kind::Less},
                       {">", '=', Kind::Greater}},
                      [this](int d) { return Sum(d); });
    }
    bool Sum(int depth) {
        return Binary(depth, {{"+", '\0', Kind::Add}, {"-", '\0', Kind::Subtract}},
                      [this](int d) { return Product(d); });
    }
    bool Product(int depth) {
        return Binary(depth, {{"*", '\0', Kind::Multiply}, {"/", '\0', Kind::Divide}, {"%", '\0', Kind::Remainder}},
                      [this](int d) { return Unary(d); });
    }
    bool Unary(int depth) {
        if (depth > MaximumDepth) return false;
        if (TakeAlone("!", '=')) {
            if (!Unary(depth + 1)) return false;
            Add(Kind::Not, Last());
            return true;
        }
        if (Take("(")) return Conditional(depth + 1) && Take(")");
        SkipSpace();
        if (at < text.size() && text[at] == 'n') {
            ++at;
            // "n" alone, not the start of a name.
            if (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '_'))
                return false;
            Add(Kind::N);
            return true;
        }
        if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0) return false;
        unsigned long number = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            const auto digit = static_cast<unsigned long>(text[at] - '0');
            if (number > (std::numeric_limits<unsigned long>::max() - digit) / 10) return false;
            number = number * 10 + digit;
            ++at;
        }
        Add(Kind::Number, 0, 0, 0, number);
        return true;
    }
};

// `name=` followed by the value up to its ';' (or the end), in `value`.
bool FindField(std::string_view text, std::string_view name, std::string_view& value) {
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        // A whole word: "plural" is not the end of "nplurals".
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0 || text[at - 1] == '_')) continue;
        std::size_t next = at + name.size();
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
        if (next >= text.size() || text[next] != '=') continue;
        const std::size_t begin = next + 1;
        const std::size_t end = text.find(';', begin);
        value = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        return true;
    }
    return false;
}

}  // namespace

std::optional<PluralForms> PluralForms::Read(std::string_view value) {
    std::string_view countText;
    std::string_view expressionText;
    if (!FindField(value, "nplurals", countText) || !FindField(value, "plural", expressionText)) return std::nullopt;
    std::size_t begin = 0;
    while (begin < countText.size() && std::isspace(static_cast<unsigned char>(countText[begin])) != 0) ++begin;
    std::size_t end = countText.size();
    while (end > begin && std::isspace(static_cast<unsigned char>(countText[end - 1])) != 0) --end;
    if (begin == end) return std::nullopt;
    unsigned long count = 0;
    for (std::size_t at = begin; at < end; ++at) {
        if (std::isdigit(static_cast<unsigned char>(countText[at])) == 0) return std::nullopt;
        count = count * 10 + static_cast<unsigned long>(countText[at] - '0');
        if (count > MaximumCount) return std::nullopt;
    }
    if (count == 0) return std::nullopt;
    auto expression = std::make_shared<Expression>();
    if (!ExpressionReader(expressionText).ReadWhole(expression->nodes)) return std::nullopt;
    PluralForms rule;
    rule.count = static_cast<std::size_t>(count);
    rule.expression = std::move(expression);
    return rule;
}

std::optional<std::size_t> PluralForms::FormFor(unsigned long n) const {
    if (!expression) return n == 1 ? 0 : 1;
    const std::vector<Expression::Node>& nodes = expression->nodes;
    // Every node's value, children first; a choice's untaken side is
    // computed too, and a division by zero there counts only if taken.
    std::vector<unsigned long> values(nodes.size());
    std::vector<bool> failed(nodes.size(), false);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Expression::Node& node = nodes[index];
        const unsigned long a = values[node.operands[0]];
        const unsigned long b = values[node.operands[1]];
        const bool aFailed = failed[node.operands[0]];
        const bool bFailed = failed[node.operands[1]];
        unsigned long& value = values[index];
        bool fails = false;
        switch (node.kind) {
        case Kind::Number: value = node.number; break;
        case Kind::N: value = n; break;
        case Kind::Not: value = a == 0; fails = aFailed; break;
        case Kind::Multiply: value = a * b; fails = aFailed || bFailed; break;
        case Kind::Divide: fails = aFailed || bFailed || b == 0; value = fails ? 0 : a / b; break;
        case Kind::Remainder: fails = aFailed || bFailed || b == 0; value = fails ? 0 : a % b; break;
        case Kind::Add: value = a + b; fails = aFailed || bFailed; break;
        case Kind::Subtract: value = a - b; fails = aFailed || bFailed; break;
        case Kind::Less: value = a < b; fails = aFailed || bFailed; break;
        case Kind::Greater: value = a > b; fails = aFailed || bFailed; break;
        case Kind::LessOrEqual: value = a <= b; fails = aFailed || bFailed; break;
        case Kind::GreaterOrEqual: value = a >= b; fails = aFailed || bFailed; break;
        case Kind::Equal: value = a == b; fails = aFailed || bFailed; break;
        case Kind::NotEqual: value = a != b; fails = aFailed || bFailed; break;
        // C's short circuit: the right side counts only when it decides.
        case Kind::And: value = a != 0 && b != 0; fails = aFailed || (a != 0 && bFailed); break;
        case Kind::Or: value = a != 0 || b != 0; fails = aFailed || (a == 0 && bFailed); break;
        case Kind::Choice: {
            const std::size_t taken = a != 0 ? node.operands[1] : node.operands[2];
            value = values[taken];
            fails = aFailed || failed[taken];
            break;
        }
        }
        failed[index] = fails;
    }
    if (failed.back()) return std::nullopt;
    const unsigned long form = values.back();
    return form < count ? static_cast<std::size_t>(form) : 0;
}
