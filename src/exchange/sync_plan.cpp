/*
 * Plans a two-way sync between the card file's cards and a folder of vCard files. inspectFiles
 * reads each folder file into a SyncItem, reusing the recorded UID when its hash is unchanged.
 * planSync then hands every card, then every deleted card's entry, to a Planner and ends with
 * finish. The calls share used_, which marks the files a card has claimed. finish pairs new cards
 * with unclaimed files of the same text and takes every file still unclaimed as a card new there,
 * so it must come last.
 */
#include "exchange/sync_plan.h"

#include <map>
#include <set>
#include <unordered_map>

#include "exchange/import_contacts.h"
#include "exchange/text_codec.h"
#include "exchange/vcard_merge.h"
#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"
#include "platform/content_hash.h"

namespace quorva::exchange {

namespace {

std::string nameOf(const Card& card) {
    const std::string name = cp437ToUtf8(cardName(card.record));
    return name.empty() ? "(no name)" : name;
}

std::string quoted(const Card& card) { return "\"" + nameOf(card) + "\""; }

// A UID that can stand as a file name as it is.
bool isSafeFileStem(const std::string& uid) {
    if (uid.empty() || uid.size() > 200 || uid[0] == '.') return false;
    for (char ch : uid)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
              ch == '_' || ch == '.' || ch == '@'))
            return false;
    return true;
}

class Planner {
public:
    // Every file name counts as taken, unreadable ones too. Each readable file counts toward
    // filesBefore, and unreadable ones are listed in notRead.
    Planner(const std::vector<SyncItem>& items, const std::function<std::string()>& newUid)
        : items_(items), newUid_(newUid), used_(items.size(), false) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            takenNames_.insert(items[i].file.name);
            if (items[i].problem.empty()) ++plan_.filesBefore;
            else plan_.notRead.push_back(items[i].file.name + " (" + items[i].problem + ")");
            if (items[i].uid.empty()) continue;
            // Of two files with one UID the first is the card's; the other is left alone.
            if (!byUid_.emplace(items[i].uid, i).second) {
                // Marked used so that finish neither pairs it nor adds it as a new card.
                used_[i] = true;
                plan_.notRead.push_back(items[i].file.name + " (the UID of " + items[byUid_[items[i].uid]].file.name + ")");
            }
        }
    }

    void card(const SyncCard& synced) {
        const Card& card = synced.card;
        SyncEntry entry = synced.entry;
        const CardDigest digest = digestOf(card);
        const bool blank = isBlank(card);
        // pairedItem marks the file claimed, whatever happens to the card below.
        const SyncItem* item = pairedItem(entry.uid);
        if (item && !item->problem.empty()) {  // left as it is until the file can be read
            keep(card, entry);
            return;
        }
        const bool inFolder = entry.vcfHash.has_value();
        // No recorded file hash means the card has not been in the folder yet. A blank one stays
        // without a file, and a file with its UID counts as changed on both sides.
        if (!inFolder) {
            if (blank) keep(card, entry);
            else if (item) bothChanged(card, entry, *item, digest);
            else newCard(card, entry.uid, digest, false);
            return;
        }
        const bool cardChanged = entry.digest != digest;
        const bool fileChanged = item && item->file.hash != *entry.vcfHash;
        if (blank) {
            // Emptied here: the card's file goes, unless it was changed there since.
            if (item && fileChanged) return takeFromFile(*item, card);
            // The card stays with an empty entry, so it is no longer tied to a file.
            if (item) removeFile(item->file.name, "the card was emptied");
            keep(card, SyncEntry{});
            return;
        }
        if (!item) {
            // It is counted as deleted and left out of plan_.cards.
            if (!cardChanged) {
                ++plan_.counts.cardsDeleted;
                plan_.cardFileChanged = true;
                step("cards: delete " + quoted(card) + " (its file was deleted)");
                return;
            }
            // An edit beats a deletion: the card goes back to the folder.
            writeNewFile(card, entry.uid, digest, entry.vcfName, "written again (changed here, deleted there)");
            return;
        }
        if (!fileChanged) {
            if (cardChanged) {
                rewriteFile(card, entry, *item, digest);
                return;
            }
            // The entry takes the file's present name.
            entry.vcfName = item->file.name;
            keep(card, entry);
            return;
        }
        if (!cardChanged) return takeFromFile(*item, card);
        bothChanged(card, entry, *item, digest);
    }

    void deletedCard(const SyncEntry& entry) {
        const SyncItem* item = pairedItem(entry.uid);
        // A deleted card with no file left needs nothing, and its entry is dropped.
        if (!item) return;
        if (!item->problem.empty()) {
            // Kept in plan_.deleted so that a later run can decide once the file reads.
            plan_.deleted.push_back(entry);
            return;
        }
        // Only a file whose hash still equals the recorded one is removed; with no recorded hash
        // the card also comes back below.
        if (entry.vcfHash && item->file.hash == *entry.vcfHash) {
            removeFile(item->file.name, "its card was deleted");
            return;
        }
        // Changed there since: the edit brings the card back.
        addFromFile(*item, "changed there after it was deleted here");
    }

    SyncPlan finish() {
        // New cards first take a file that holds the same text and that no
        // card has yet; the rest get a UID and a file of their own.
        std::map<std::uint64_t, std::vector<std::size_t>> unpaired;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!used_[i] && items_[i].problem.empty() && items_[i].card)
                unpaired[digestOf(*items_[i].card).text].push_back(i);
        for (const NewCard& pending : newCards_) {
            PlannedCard& planned = plan_.cards[pending.at];
            auto found = unpaired.find(pending.digest.text);
            // Files of equal text go to new cards in file order, one file to each card.
            if (found != unpaired.end() && !found->second.empty()) {
                const SyncItem& item = items_[found->second.front()];
                used_[found->second.front()] = true;
                found->second.erase(found->second.begin());
                planned.entry = {item.uid.empty() ? newUid_() : item.uid, pending.digest, item.file.name, item.file.hash};
                // A file without a UID is rewritten with the new one.
                if (item.uid.empty()) addUid(item, planned.entry);
                continue;
            }
            std::string uid = pending.uid.empty() ? newUid_() : pending.uid;
            // No wanted name, so the file is named after the UID when it can be.
            const std::string name = fileNameFor(uid, "");
            const std::string bytes = vcardOf(planned.card, uid);
            planned.entry = {std::move(uid), pending.digest, name, contentHash(bytes)};
            plan_.writes.push_back({name, bytes});
            ++plan_.counts.filesAdded;
            step("folder: write " + name + " (" + quoted(planned.card) + ", new" +
                 (pending.conflict ? ": the card file's side of a conflict)" : ")"));
        }
        // Any readable file that no card claimed becomes a card here.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!used_[i] && items_[i].problem.empty()) addFromFile(items_[i], "new there");
        // The readable files the folder holds afterwards.
        std::set<std::string> existing;
        for (const SyncItem& item : items_)
            if (item.problem.empty()) existing.insert(item.file.name);
        // Rewrites keep the count; only writes to names no readable file had add one. For example,
        // 10 readable files, 1 removal, 1 rewrite and 2 new files give 11.
        plan_.filesAfter = plan_.filesBefore - static_cast<int>(plan_.removals.size());
        for (const FileWrite& write : plan_.writes)
            if (!existing.count(write.name)) ++plan_.filesAfter;
        // plan_ is moved out, so finish is called once.
        return std::move(plan_);
    }

private:
    // A card waiting for finish to give it a file; `at` lets finish fill in the entry that newCard
    // left empty in plan_.cards.
    struct NewCard {
        std::size_t at;  // in plan_.cards
        std::string uid;
        CardDigest digest;
        bool conflict;
    };

    // Claims the file as a side effect, so finish never adds it as new.
    const SyncItem* pairedItem(const std::string& uid) {
        if (uid.empty()) return nullptr;
        const auto found = byUid_.find(uid);
        if (found == byUid_.end()) return nullptr;
        used_[found->second] = true;
        return &items_[found->second];
    }

    void step(std::string text) { plan_.steps.push_back(std::move(text)); }

    void keep(const Card& card, SyncEntry entry) { plan_.cards.push_back({card, std::move(entry), false}); }

    // Takes the wanted name if it is free and plain, else the UID plus .vcf if that stands as a
    // file name, else a fresh UID. Fresh UIDs are drawn until the name is free, and the name is
    // then taken for the rest of the plan.
    std::string fileNameFor(const std::string& uid, const std::string& wanted) {
        std::string name = !wanted.empty() && !takenNames_.count(wanted) && isPlainFileName(wanted) ? wanted
                           : isSafeFileStem(uid)                                                     ? uid + ".vcf"
                                                                                                     : newUid_() + ".vcf";
        while (takenNames_.count(name)) name = newUid_() + ".vcf";
        takenNames_.insert(name);
        return name;
    }

    void newCard(const Card& card, const std::string& uid, const CardDigest& digest, bool conflict) {
        newCards_.push_back({plan_.cards.size(), uid, digest, conflict});
        plan_.cards.push_back({card, SyncEntry{}, conflict});
    }

    // Written at once rather than in finish, keeping the card's UID, for a card edited here whose
    // file was deleted there.
    void writeNewFile(const Card& card, const std::string& uid, const CardDigest& digest, const std::string& wanted,
                      const std::string& why) {
        const std::string name = fileNameFor(uid, wanted);
        const std::string bytes = vcardOf(card, uid);
        plan_.writes.push_back({name, bytes});
        ++plan_.counts.filesAdded;
        step("folder: write " + name + " (" + quoted(card) + ", " + why + ")");
        keep(card, {uid, digest, name, contentHash(bytes)});
    }

    void rewriteFile(const Card& card, const SyncEntry& entry, const SyncItem& item, const CardDigest& digest) {
        // The card is merged into the file's own bytes under its name. The new bytes' hash is
        // recorded, so the next run sees the file unchanged.
        const std::optional<std::string> bytes = mergeVcard(item.file.bytes, card, entry.uid);
        if (!bytes) {  // cannot happen for a file that was read; left alone all the same
            keep(card, entry);
            return;
        }
        plan_.writes.push_back({item.file.name, *bytes});
        ++plan_.counts.filesChanged;
        step("folder: rewrite " + item.file.name + " (" + quoted(card) + " changed here)");
        keep(card, {entry.uid, digest, item.file.name, contentHash(*bytes)});
    }

    void removeFile(const std::string& name, const std::string& why) {
        plan_.removals.push_back(name);
        ++plan_.counts.filesDeleted;
        step("folder: delete " + name + " (" + why + ")");
    }

    // The card takes the text of its file, changed there.
    void takeFromFile(const SyncItem& item, const Card& old) {
        const Card& card = *item.card;
        const CardDigest digest = digestOf(card);
        // Only a change in the card's text counts and replaces the card. The file's new hash is
        // recorded either way, so its change is not seen again.
        const bool changed = digest != digestOf(old);
        if (changed) {
            ++plan_.counts.cardsChanged;
            plan_.cardFileChanged = true;
            step("cards: change " + quoted(old) + " from " + item.file.name);
        }
        keep(changed ? card : old, {item.uid, digest, item.file.name, item.file.hash});
    }

    void addFromFile(const SyncItem& item, const std::string& why) {
        const Card& card = *item.card;
        SyncEntry entry{item.uid, digestOf(card), item.file.name, item.file.hash};
        // A file without a UID gets a new one, which is written into the file.
        if (item.uid.empty()) {
            entry.uid = newUid_();
            addUid(item, entry);
        }
        ++plan_.counts.cardsAdded;
        plan_.cardFileChanged = true;
        step("cards: add " + quoted(card) + " from " + item.file.name + " (" + why + ")");
        plan_.cards.push_back({card, std::move(entry), true});
    }

    // A file without a UID gets the one its card now has.
    void addUid(const SyncItem& item, SyncEntry& entry) {
        const std::optional<std::string> bytes = withUid(item.file.bytes, entry.uid);
        // When withUid gives nothing, the file is left as it is and the entry keeps the file's
        // hash.
        if (!bytes) return;
        plan_.writes.push_back({item.file.name, *bytes});
        entry.vcfHash = contentHash(*bytes);
        ++plan_.counts.filesChanged;
        step("folder: rewrite " + item.file.name + " (UID added)");
    }

    void bothChanged(const Card& card, const SyncEntry& entry, const SyncItem& item, const CardDigest& digest) {
        const Card& theirs = *item.card;
        const CardDigest theirDigest = digestOf(theirs);
        if (theirDigest == digest) {  // the same text on both sides: no conflict
            keep(card, {item.uid, digest, item.file.name, item.file.hash});
            return;
        }
        // Both kept: the folder's version keeps the UID, the card file's becomes a new card after it.
        plan_.conflicts.push_back(nameOf(card));
        step("conflict: " + quoted(card) + " changed on both sides: " + item.file.name + " kept, and the card file's version as a new card");
        ++plan_.counts.cardsChanged;
        plan_.cardFileChanged = true;
        // The folder's text replaces the card under the card's UID. The card's own text goes to
        // finish without a UID and gets either a fresh UID or a file of the same text.
        keep(theirs, {entry.uid, theirDigest, item.file.name, item.file.hash});
        ++plan_.counts.cardsAdded;
        newCard(card, "", digest, true);
    }

    // Both references must outlive the Planner; planSync keeps them for its whole life.
    const std::vector<SyncItem>& items_;
    const std::function<std::string()>& newUid_;
    std::vector<bool> used_;
    std::unordered_map<std::string, std::size_t> byUid_;
    // Names present in the folder, readable or not, and every name fileNameFor has handed out.
    std::set<std::string> takenNames_;
    std::vector<NewCard> newCards_;
    SyncPlan plan_;
};

}  // namespace

std::vector<SyncItem> inspectFiles(std::vector<VdirFile> files, const std::vector<SyncCard>& cards,
                                   const std::vector<SyncEntry>& deleted) {
    // Maps a file name to the entry that recorded a hash for it; for the same name, a deleted
    // entry wins over a card's.
    std::unordered_map<std::string, const SyncEntry*> known;
    for (const SyncCard& card : cards)
        if (card.entry.vcfHash) known[card.entry.vcfName] = &card.entry;
    for (const SyncEntry& entry : deleted)
        if (entry.vcfHash) known[entry.vcfName] = &entry;
    std::vector<SyncItem> items;
    items.reserve(files.size());
    Cp437Transliterator converter;
    for (VdirFile& file : files) {
        SyncItem item{std::move(file), {}, std::nullopt, {}};
        const auto found = known.find(item.file.name);
        // An unchanged file is not parsed: it keeps its recorded UID and has no card.
        if (found != known.end() && *found->second->vcfHash == item.file.hash) {
            item.uid = found->second->uid;
            items.push_back(std::move(item));
            continue;
        }
        item.uid = uidOfVcard(item.file.bytes);
        const ImportResult read = importContacts(item.file.bytes, {}, converter);
        // A read file must be exactly one vCard; anything else is a problem, and the file is left
        // unread.
        if (read.error) item.problem = "line " + std::to_string(read.error->line) + ": " + read.error->message;
        else if (read.cards.size() != 1 || read.format != ImportFormat::Vcard) item.problem = "not one vCard";
        else item.card = read.cards.front().card;
        // A file that cannot be read stands for the card it was written for, so that card is not taken for deleted.
        if (!item.problem.empty() && item.uid.empty() && found != known.end()) item.uid = found->second->uid;
        items.push_back(std::move(item));
    }
    return items;
}

SyncPlan planSync(const std::vector<SyncCard>& cards, const std::vector<SyncEntry>& deleted,
                  const std::vector<SyncItem>& items, const std::function<std::string()>& newUid) {
    Planner planner(items, newUid);
    for (const SyncCard& card : cards) planner.card(card);
    for (const SyncEntry& entry : deleted) planner.deletedCard(entry);
    return planner.finish();
}

}  // namespace quorva::exchange
