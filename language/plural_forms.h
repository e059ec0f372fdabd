#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

// A catalogue's rule for plural forms: the `Plural-Forms` header entry of
// GNU gettext ("nplurals=2; plural=(n != 1);"), whose expression is the
// subset of C that gettext allows: n, unsigned decimal numbers, ( ), ! * /
// % + - < > <= >= == != && || and ? :, with C's precedence, computed in
// unsigned long as gettext does. A catalogue is outside input: a rule
// that does not read whole gives nothing, and the catalogue keeps
// English's rule.
class PluralForms {
public:
    // English's rule, which is also gettext's default: two forms, the
    // first for one.
    PluralForms() = default;

    // The rule of a `Plural-Forms` value; nothing when it is malformed.
    static std::optional<PluralForms> Read(std::string_view value);

    std::size_t Count() const { return count; }
    // The form for `n`, below Count() (a rule that gives a form beyond its
    // count gives the first, as gettext does); nothing when the rule cannot
    // be evaluated for `n` (a division by zero).
    std::optional<std::size_t> FormFor(unsigned long n) const;

    struct Expression;

private:
    std::size_t count = 2;
    // Null for English's rule.
    std::shared_ptr<const Expression> expression;
};
