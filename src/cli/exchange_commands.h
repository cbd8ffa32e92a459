#pragma once
// The command-line modes that move contacts in and out of a card file
// without a screen: --export, --import and --query. Each takes the words that
// followed its option and returns the program's exit status; messages go to
// standard error, the exported text and query answers to standard output.
//
// A CARDFILE word names a card file as the program names them (up to eight
// letters, digits, "-" or "_", with or without ".QVR"), optionally behind a
// directory: the command then works in that directory, where the card file's
// notes, backups and lock live. Without it the default card file of the
// current directory is used, as the full-screen program opens it.

#include <string>
#include <vector>

namespace quorva::exchange {

// vcard|csv [CARDFILE]
int exportCommand(const std::vector<std::string>& arguments);
// FILE [CARDFILE]; FILE "-" is standard input.
int importCommand(const std::vector<std::string>& arguments);
// TEXT [CARDFILE]
int queryCommand(const std::vector<std::string>& arguments);

}  // namespace quorva::exchange
