#include "history/connection_string.h"

#include "language/translation.h"

#include <cctype>

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Braced(const std::string& value) {
    std::string text = "{";
    for (const char c : value) {
        text += c;
        if (c == '}') text += '}';
    }
    return text + "}";
}

ConnectionStringReading Refused(std::size_t at, const std::string& why) {
    // TRANSLATORS: where a connection string is wrong (a character's number, from 1) and why.
    return {std::nullopt, Formatted(Tr("at character %lu: %s"), static_cast<unsigned long>(at + 1), why.c_str())};
}

}  // namespace

std::optional<std::string> ConnectionString::Value(const std::string& key) const {
    for (const auto& [name, value] : attributes) {
        if (Lower(name) == Lower(key)) return value;
    }
    return std::nullopt;
}

ConnectionStringReading ReadConnectionString(const std::string& text) {
    ConnectionString string;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find_first_of("=;", at);
        if (equals == std::string::npos || text[equals] != '=') {
            if (Trimmed(text.substr(at, equals == std::string::npos ? std::string::npos : equals - at)).empty()) {
                at = equals == std::string::npos ? text.size() : equals + 1;
                continue;
            }
            return Refused(at, Tr("a name without \"=\" and a value"));
        }
        const std::string key = Trimmed(text.substr(at, equals - at));
        if (key.empty()) return Refused(at, Tr("a value without a name"));
        if (key.find_first_of("{}") != std::string::npos) return Refused(at, Tr("a name cannot hold braces"));
        std::size_t valueStart = equals + 1;
        while (valueStart < text.size() && text[valueStart] == ' ') ++valueStart;
        std::string value;
        std::size_t end = valueStart;
        if (valueStart < text.size() && text[valueStart] == '{') {
            std::size_t i = valueStart + 1;
            for (;; ++i) {
                if (i >= text.size()) return Refused(valueStart, Tr("a value in braces is not closed"));
                if (text[i] == '}') {
                    if (i + 1 < text.size() && text[i + 1] == '}') {
                        value += '}';
                        ++i;
                        continue;
                    }
                    break;
                }
                value += text[i];
            }
            end = text.find(';', i + 1);
            const std::string after = Trimmed(text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            if (!after.empty()) return Refused(i + 1, Tr("text after a value in braces"));
        } else {
            end = text.find(';', valueStart);
            value = Trimmed(text.substr(valueStart, end == std::string::npos ? std::string::npos : end - valueStart));
            if (value.find_first_of("{}") != std::string::npos) {
                return Refused(valueStart, Tr("a value with braces must be in braces as a whole"));
            }
        }
        const std::string name = Lower(key);
        if (name == "pwd" || name == "password") return Refused(at, Tr("the password goes into its own field, not here"));
        if (name == "pqopt" && value.find('\\') != std::string::npos) {
            return Refused(valueStart, Tr("libpq takes a backslash in pqopt for an escape: write a path with / "
                                          "(pqopt={sslrootcert=C:/certs/plant-ca.crt})"));
        }
        if (name == "pqopt" && value.find("sslmode") != std::string::npos) {
            return Refused(valueStart, Tr("the driver refuses sslmode in pqopt: give it as SSLmode=verify-full"));
        }
        if (string.Value(key)) return Refused(at, Formatted(Tr("\"%s\" is given twice"), key.c_str()));
        string.attributes.emplace_back(key, value);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    if (string.attributes.empty()) return {std::nullopt, Tr("the connection string is empty")};
    if (!string.Value("Driver") && !string.Value("DSN")) {
        return {std::nullopt, Tr("the connection string names no driver (Driver={...}) or data source (DSN=...)")};
    }
    return {string, {}};
}

std::optional<std::string> LibpqOption(const ConnectionString& string, const std::string& key) {
    const std::optional<std::string> options = string.Value("pqopt");
    if (!options) return std::nullopt;
    // libpq's conninfo: KEY=VALUE separated by spaces, a value with spaces in single quotes.
    const std::string& text = *options;
    for (std::size_t at = 0; at < text.size();) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        const std::size_t equals = text.find('=', at);
        if (equals == std::string::npos) break;
        const std::string name = Trimmed(text.substr(at, equals - at));
        std::size_t end = text.find_first_not_of(" \t", equals + 1);
        std::string value;
        if (end != std::string::npos && text[end] == '\'') {
            const std::size_t close = text.find('\'', end + 1);
            value = text.substr(end + 1, close == std::string::npos ? std::string::npos : close - end - 1);
            end = close == std::string::npos ? text.size() : close + 1;
        } else if (end != std::string::npos) {
            const std::size_t space = text.find_first_of(" \t", end);
            value = text.substr(end, space == std::string::npos ? std::string::npos : space - end);
            end = space == std::string::npos ? text.size() : space;
        } else {
            end = text.size();
        }
        if (name == key) return value;  // libpq knows its keywords in lower case alone
        at = end;
    }
    return std::nullopt;
}

std::string ConnectText(const ConnectionString& string, const std::string& password) {
    std::string text;
    for (const auto& [key, value] : string.attributes) {
        const bool braces = Lower(key) == "driver" || value.find_first_of(";{}=") != std::string::npos;
        text += key + "=" + (braces ? Braced(value) : value) + ";";
    }
    if (!password.empty()) text += "PWD=" + Braced(password) + ";";
    return text;
}
