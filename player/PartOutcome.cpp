/*
 * Turns parts and plain flags into outcomes, and joins the unfinished ones into one line.
 */
#include "player/PartOutcome.h"

namespace tolvaro::player {

PartOutcome PartOutcome::Of(const Part& part) {
    if (part.Finished())
        return {part.Name(), true, {}, {}};
    if (!part.GaveUp().empty())
        return {part.Name(), false, part.GaveUp(), {}};
    // Neither finished nor given up, so only whether it began is left to tell.
    return {part.Name(), false, part.Started() ? "still playing" : "never reached", {}};
}

PartOutcome PartOutcome::Flag(std::string name, bool done) {
    return {std::move(name), done, done ? std::string() : "not done", {}};
}

PartOutcome PartOutcome::OncePerInstall(std::string name, bool done, bool metBefore) {
    // Only a flag not done now but met before goes past this; one done in this run carries no
    // note.
    if (done || !metBefore)
        return Flag(std::move(name), done);
    return {std::move(name), true, {}, "already met on this install"};
}

std::string UnfinishedLine(const std::vector<PartOutcome>& outcomes) {
    std::string line;
    // Two unfinished parts read "A (why); B (why)", with the separator before all but the first.
    for (const PartOutcome& outcome : outcomes)
        if (!outcome.finished)
            line += (line.empty() ? "" : "; ") + outcome.name + " (" + outcome.why + ")";
    return line;
}

}  // namespace tolvaro::player
