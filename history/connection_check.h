#pragma once

#include "history/connection_string.h"

#include <string>
#include <vector>

// What a login may do to the history on a team server, as the server's
// catalogs say. Set up as the user guide says (team-server.sql), a
// technician's login may read and add and nothing else.
struct LoginPowers {
    bool superuser{};
    bool ownsTables{};    // or is a member of their owner: may drop them, or turn their triggers off
    bool ownsSchema{};    // may drop whatever is in it
    bool ownsFunction{};  // may make the triggers' function let everything pass
    // The rights on any of the history's tables.
    bool mayUpdate{};
    bool mayDelete{};
    bool mayTruncate{};
    // A trigger that refuses it on every table of the history, and on.
    bool updateRefused{};
    bool deleteRefused{};
    bool truncateRefused{};
};

// What the login can do beyond adding, in this order: "change", "delete",
// "truncate", "drop"; none for a technician's login set up as the guide says.
std::vector<std::string> PowersBeyondAdding(const LoginPowers& powers);

// How the connection to the server is protected: what the connection
// string asks for and what the server says of it.
struct LinkSecurity {
    bool encrypted{};         // pg_stat_ssl of this connection
    std::string tlsVersion;   // "TLSv1.3"
    std::string mode;         // SSLmode= as the string asks; psqlODBC's default, "disable", without one
    std::string certificateAuthority;  // pqopt's sslrootcert; empty: libpq's default root.crt
    std::string server;       // Server=, the name the certificate must hold
};

// The link the string asks for (all but what the server says).
LinkSecurity AskedLink(const ConnectionString& string);

// What Test connection found.
struct ConnectionCheck {
    bool connected{};
    std::string problem;  // why not; connected, what else holds ("the server's history was made by a newer ...")
    int version{};
    LoginPowers powers;
    LinkSecurity link;
};

// "Connected: the server holds the history (version 2); this login can
// only add. The connection is encrypted (TLSv1.3) and ...", a warning for
// a login that can do more or a connection in clear; "Not connected: " and
// why.
std::string ConnectionCheckText(const ConnectionCheck& check);
// The sentence of the connection's protection.
std::string LinkText(const LinkSecurity& link);
// The status bar's warning of a connection in clear, for its tooltip.
std::string UnencryptedLinkWarning();
