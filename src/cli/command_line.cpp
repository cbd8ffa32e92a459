/*
 * Decides from argv, before any terminal work, which mode the program runs in, and holds the help
 * text. Words are read from left to right. The first option that names a mode ends the scan and
 * passes every later word, unparsed, to that mode. Words that are not options are gathered for the
 * full-screen program, and help or version wins only when it comes before any mode option.
 */
#include "cli/command_line.h"

namespace quorva {

namespace {

// Returned by usageText for --help and written to standard error after every usage error.
constexpr std::string_view kUsage =
    "Usage: quorva [COLOUR]\n"
    "       quorva --render FILE.prn OUT.pdf\n"
    "       quorva --export vcard|csv [CARDFILE]\n"
    "       quorva --import FILE [CARDFILE] [--no-notes] [--first N] [--charset NAME]\n"
    "       quorva --query TEXT [CARDFILE]\n"
    "       quorva --sync-vdir DIR [CARDFILE] [--dry-run] [--force-delete]\n"
    "       quorva --help | --version\n"
    "A full-screen card database for names, addresses and memos.\n"
    "It works on the card files of the current directory.\n"
    "\n"
    "  COLOUR                    colour number of menus and prompt boxes, 1 to 32000\n"
    "                            (default 23, light grey on blue; 31 bright white on blue)\n"
    "  --render FILE.prn OUT.pdf turn a print job saved by a file printer into a PDF\n"
    "  --export vcard|csv [CARDFILE]\n"
    "                            write every card as vCard 4.0 or CSV (UTF-8) to\n"
    "                            standard output\n"
    "  --import FILE [CARDFILE]  append the cards of a vCard or CSV file (\"-\":\n"
    "                            standard input) with their notes; nothing is\n"
    "                            imported on any error\n"
    "    --no-notes              leave out (and list) the text that does not fit\n"
    "                            on a card instead of writing notes\n"
    "    --first N               import the first N cards of FILE only\n"
    "    --charset NAME          FILE's character set (without it: UTF-8, UTF-16\n"
    "                            by its mark, else Windows-1252, said so)\n"
    "  --query TEXT [CARDFILE]   list \"address<TAB>name<TAB>other\" for the e-mail\n"
    "                            addresses of the cards holding TEXT, case and\n"
    "                            accents aside, in their lines or e-mail addresses\n"
    "                            (for a mail client's query command); exit 1 when none\n"
    "  --sync-vdir DIR [CARDFILE] keep the cards and DIR, a folder of .vcf files\n"
    "                            (one card each, as vdirsyncer and khard keep it),\n"
    "                            in step both ways; --dry-run prints the plan and\n"
    "                            changes nothing; --force-delete lets a sync empty\n"
    "                            either side; exit 75 while quorva has the file open\n"
    "  -h, --help                show this text and exit\n"
    "  -V, --version             show the version and exit\n"
    "  --                        end of options\n"
    "\n"
    "CARDFILE is a card file name (up to 8 letters, digits, - or _, with or without\n"
    ".QVR), perhaps in another directory; without it, the current directory's\n"
    "default card file. Example: quorva --export vcard ~/cards/ADDRESS > all.vcf\n"
    "\n"
    "Keys: Esc edit/menu, F1 help, F7 save, F10 quit without saving.\n"
    "The terminal must be at least 80 x 25.\n"
    "\n"
    "Environment:\n"
    "  QUORVA_PRINTER  \"|command\" to pipe each print job into a command,\n"
    "                  \"pdf:PATH\" to write each job as a PDF file (%n: job number),\n"
    "                  or a device or file path to append jobs to (default \"|lpr -l\")\n"
    "  ESCDELAY        milliseconds to wait after Esc for the rest of a key (default 25)\n"
    "  LC_ALL, LC_ADDRESS, LANG  the locale's country is left off imported envelopes\n"
    "\n"
    "Exit status: 0 normal end, 1 the program could not start or run, 2 bad usage,\n"
    "75 the card file is open in a running quorva (--sync-vdir: nothing changed),\n"
    "128 + the signal after SIGHUP or SIGTERM (unsaved cards then go to a new\n"
    "RECOVERn.QVR beside the data file).\n"
    "See quorva(1).\n";

// "-5", "-.5" and a lone "-" read as colour text, as on the old command line.
bool isOption(std::string_view argument) {
    // "-" and "" are not options; "-5" and "-.5" fail the digit or dot test; "--", "-h" and
    // "--export" are options.
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char next = argument[1];
    return !(next == '.' || (next >= '0' && next <= '9'));
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    RunFullScreen run;
    bool optionsEnded = false;
    bool firstPositional = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && isOption(argument)) {
            // After "--", words such as "-h" or "--export" join the colour text and are no longer
            // read as options.
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "-h" || argument == "--help") return ShowHelp{};
            if (argument == "-V" || argument == "--version") return ShowVersion{};
            // The rest is copied to owned strings, any "--" among them included, so each mode
            // parses its own words after the argument views are gone.
            const std::vector<std::string> rest(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            if (argument == "--render") return RenderJob{rest};
            if (argument == "--export") return ExportJob{rest};
            if (argument == "--import") return ImportJob{rest};
            if (argument == "--query") return QueryJob{rest};
            if (argument == "--sync-vdir") return SyncJob{rest};
            // An option that names no mode stops the scan at once, with this message for standard
            // error.
            return UsageError{"unknown option '" + std::string(argument) + "'"};
        }
        // Positional words are joined by one blank each: ["-5", "x"] gives "-5 x".
        if (!firstPositional) run.commandTail += ' ';
        run.commandTail += argument;
        firstPositional = false;
    }
    // With no arguments the full-screen program runs with an empty command tail.
    return run;
}

// The view points at a static constant, so it stays valid for the whole run.
std::string_view usageText() { return kUsage; }

}  // namespace quorva
