/*
 * Pairs the entries of a sync sidecar with the digests of the cards as they are now, in three
 * passes: the same text hash, then position inside the gaps between paired cards, then the most
 * equal fields. Each pass pairs only cards and entries the earlier passes left over. entryOf (card
 * to entry) and taken (entry used) carry the pairing from one pass to the next. The result has one
 * entry per card, the count each pass paired, and the unpaired entries that had a vcfHash added to
 * the deleted ones.
 */
#include "store/sync_rematch.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

namespace quorva {

namespace {

constexpr int kNone = -1;

// Fields equal where either side has text; a match needs more than half of them.
int fieldsInCommon(const CardDigest& a, const CardDigest& b) {
    int considered = 0;
    int equal = 0;
    for (int i = 0; i < kDigestFields; ++i) {
        if (isBlankField(a, i) && isBlankField(b, i)) continue;
        ++considered;
        if (a.fields[static_cast<std::size_t>(i)] == b.fields[static_cast<std::size_t>(i)]) ++equal;
    }
    // With 4 fields considered, 3 equal gives 3, but 2 equal gives 0, since 4 is not more than 4.
    // Cards blank in every field give 0 and are never paired here.
    return equal * 2 > considered ? equal : 0;
}

}  // namespace

Rematch rematchCards(const SyncSidecar& sidecar, std::span<const CardDigest> cards, CardFileStamp stamp) {
    const std::vector<SyncEntry>& entries = sidecar.entries;
    // kNone marks a card no pass has paired yet.
    std::vector<int> entryOf(cards.size(), kNone);
    std::vector<bool> taken(entries.size(), false);
    // Entries that never named a card identify nothing.
    for (std::size_t e = 0; e < entries.size(); ++e) taken[e] = !entries[e].digest;
    RematchCounts counts;

    // The same text: duplicates are paired in their order.
    std::map<std::uint64_t, std::deque<int>> byText;
    for (std::size_t e = 0; e < entries.size(); ++e)
        if (!taken[e]) byText[entries[e].digest->text].push_back(static_cast<int>(e));
    for (std::size_t c = 0; c < cards.size(); ++c) {
        const auto found = byText.find(cards[c].text);
        if (found == byText.end() || found->second.empty()) continue;
        entryOf[c] = found->second.front();
        found->second.pop_front();
        taken[static_cast<std::size_t>(entryOf[c])] = true;
        ++counts.byText;
    }

    // Between two cards found in the same order, as many cards left as
    // entries left: each was edited where it stands.
    int before = kNone;
    // The loop runs to c == cards.size() so the gap after the last paired card is weighed too,
    // bounded by entries.size(); before starts at kNone so the leading gap starts from entry 0.
    for (std::size_t c = 0; c <= cards.size();) {
        if (c < cards.size() && entryOf[c] != kNone) {
            before = entryOf[c++];
            continue;
        }
        const std::size_t first = c;
        while (c < cards.size() && entryOf[c] == kNone) ++c;
        const int after = c < cards.size() ? entryOf[c] : static_cast<int>(entries.size());
        std::vector<int> left;
        for (int e = before + 1; e < after; ++e)
            if (!taken[static_cast<std::size_t>(e)]) left.push_back(e);
        // Cards 0 and 3 paired with entries 2 and 6, with entry 4 taken, leave {3, 5} for cards 1
        // and 2: two for two, so card 1 takes 3 and card 2 takes 5. before < after refuses gaps
        // whose bounding cards changed order.
        if (before < after && left.size() == c - first) {
            for (std::size_t k = 0; k < left.size(); ++k) {
                entryOf[first + k] = left[k];
                taken[static_cast<std::size_t>(left[k])] = true;
                ++counts.byPosition;
            }
        }
        // After a gap that ends at a paired card, the next turn of the loop takes that card as the
        // new `before`.
        if (c == cards.size()) break;
    }

    // Most fields equal, the closest pairs first.
    std::vector<std::tuple<int, std::size_t, std::size_t>> pairs;  // -fields, card, entry
    for (std::size_t c = 0; c < cards.size(); ++c) {
        if (entryOf[c] != kNone) continue;
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (!taken[e])
                if (const int common = fieldsInCommon(cards[c], *entries[e].digest); common > 0)
                    pairs.emplace_back(-common, c, e);
    }
    // Ascending order of the negated counts puts the most equal fields first, with ties going to
    // the lower card, then the lower entry.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [score, c, e] : pairs) {
        // A card or entry already paired by a closer pair is passed over, so each is paired at
        // most once.
        if (entryOf[c] != kNone || taken[e]) continue;
        entryOf[c] = static_cast<int>(e);
        taken[e] = true;
        ++counts.byFields;
    }

    Rematch result;
    result.counts = counts;
    result.sidecar.stamp = stamp;
    // Deleted entries from earlier are kept; entries left unpaired now follow them.
    result.sidecar.deleted = sidecar.deleted;
    for (std::size_t c = 0; c < cards.size(); ++c)
        result.sidecar.entries.push_back(entryOf[c] == kNone ? SyncEntry{} : entries[static_cast<std::size_t>(entryOf[c])]);
    std::vector<bool> matched(entries.size(), false);
    for (int e : entryOf)
        if (e != kNone) matched[static_cast<std::size_t>(e)] = true;
    for (std::size_t e = 0; e < entries.size(); ++e)
        if (!matched[e] && entries[e].vcfHash) result.sidecar.deleted.push_back(entries[e]);
    return result;
}

}  // namespace quorva
