#include "history/connection_check.h"

#include <cctype>

namespace {

std::string Sentence(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// "change, delete and drop"
std::string Listed(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

// Why the login can do more than add: the strongest reason.
std::string Reason(const LoginPowers& powers) {
    if (powers.superuser) return "it is a superuser";
    if (powers.ownsTables) return "it owns the history's tables";
    if (powers.ownsSchema) return "it owns the schema the history's tables are in";
    if (powers.ownsFunction) return "it owns the function of the triggers that refuse changes";
    return "its rights allow it and no trigger refuses it";
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<std::string> PowersBeyondAdding(const LoginPowers& powers) {
    // An owner turns the triggers off; the function's owner makes them let everything pass.
    const bool owner = powers.superuser || powers.ownsTables;
    const auto past = [&](bool may, bool refused) { return owner || (may && (powers.ownsFunction || !refused)); };
    std::vector<std::string> beyond;
    if (past(powers.mayUpdate, powers.updateRefused)) beyond.emplace_back("change");
    if (past(powers.mayDelete, powers.deleteRefused)) beyond.emplace_back("delete");
    if (past(powers.mayTruncate, powers.truncateRefused)) beyond.emplace_back("truncate");
    if (owner || powers.ownsSchema) beyond.emplace_back("drop");
    return beyond;
}

LinkSecurity AskedLink(const ConnectionString& string) {
    LinkSecurity link;
    // psqlODBC's keyword (CA its short form): it always hands libpq a mode, "disable" by default.
    link.mode = Lower(string.Value("SSLmode").value_or(string.Value("CA").value_or("disable")));
    link.certificateAuthority = LibpqOption(string, "sslrootcert").value_or("");
    link.server = string.Value("Server").value_or(string.Value("Servername").value_or(""));
    return link;
}

std::string LinkText(const LinkSecurity& link) {
    if (!link.encrypted) {
        return "Warning: the connection is not encrypted, so the password and the history cross the network as they "
               "are: add SSLmode=verify-full and the CA's file (pqopt={sslrootcert=...}) to the connection string, "
               "or SSLmode=require where the plant has no CA of its own.";
    }
    const std::string encrypted = "The connection is encrypted" + (link.tlsVersion.empty() ? "" : " (" + link.tlsVersion + ")");
    const std::string authority = link.certificateAuthority.empty()
                                      ? "a CA of the user's root.crt (libpq's default)"
                                      : "the CA in " + link.certificateAuthority;
    if (link.mode == "verify-full") {
        return encrypted + " and the server's certificate was checked: issued for " + link.server + " by " + authority + ".";
    }
    // With a CA's file, require checks as verify-ca does (libpq).
    if (link.mode == "verify-ca" || (link.mode == "require" && !link.certificateAuthority.empty())) {
        return encrypted + "; the server's certificate was checked against " + authority +
               ", but not the name it was issued for (SSLmode=" + link.mode + ").";
    }
    return encrypted + ", but the server's certificate was not checked (SSLmode=" + link.mode +
           "): SSLmode=verify-full with the plant's CA makes sure it is the team's server.";
}

std::string UnencryptedLinkWarning() {
    return "The connection to the team server is not encrypted: the password and the history cross the network as "
           "they are. File > History database..., Test connection, says what to change.";
}

std::string ConnectionCheckText(const ConnectionCheck& check) {
    if (!check.connected) return "Not connected: " + check.problem;
    std::string text = "Connected: the server holds the history (version " + std::to_string(check.version) + ")";
    const std::vector<std::string> beyond = PowersBeyondAdding(check.powers);
    if (beyond.empty()) {
        text += "; this login can only add.";
    } else {
        text += ". Warning: this login can also " + Listed(beyond) + " the history (" + Reason(check.powers) +
                "); a technician's login should only add: see the team server's setup in the user guide.";
    }
    if (!check.problem.empty()) text += " " + Sentence(check.problem) + ".";
    return text + " " + LinkText(check.link);
}
