// What the main menu asks of the network session: the session's host flag
// and player counts, the service providers, the sessions that can be joined
// and joining one. Error results are the session layer's codes; ErrorText
// names them for the message box.
//
// The providers are those this build has (TCP/IP); the host's address is
// the NETADDRESS setting ("host[:port]", 127.0.0.1 when not set), which a
// host reads for its port only.
#pragma once

#include <functional>

#include "frontend/mainmenu.h"

namespace menunet {

// The host flag of the session.
void SetHost(int isHost);
int IsHost();
// Two players at this machine: two players in the session, the second local
// player in seat 1.
void SetTwoLocalPlayers();

// Calls each for every installed provider until it returns false; 0 or an
// error code.
using ProviderFn = std::function<bool(const char* name, const MenuGuid& provider)>;
int EnumerateProviders(const ProviderFn& each);
// Makes the session layer's objects for the provider; 0 or an error code.
// haveObject false: nothing was made.
int OpenProvider(const MenuGuid& provider, bool* haveObject);
// The sessions of the opened provider: each gets the name (which it may
// change in place; room for 255 characters) and the instance; returning false
// stops the listing. 0 or an error code.
using SessionFn = std::function<bool(char* name, const MenuGuid& instance)>;
int EnumerateSessions(const SessionFn& each);
// 0 or an error code.
int JoinSession(const MenuGuid& instance);
// Closes and releases the objects OpenProvider made (after a failure).
void CloseProviderObjects();
// The whole session and its objects (leaving the create-or-connect page).
void CloseSession();

const char* ErrorText(int code);

}  // namespace menunet
