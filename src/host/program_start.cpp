/*
 * Turns the two exceptions that end a run into a RunEnd: ProgramEnd brings the game's own status,
 * FatalError gives 1 and its message.
 */
#include "host/program_start.h"

#include "game/game.h"
#include "platform/errors.h"

namespace kav {

RunEnd run_game(HostServices host, const std::function<PcOptions()>& options, const std::string& web_address,
                const std::function<void()>& at_end) {
    try {
        Pc pc(host, options());
        try {
            Game game(pc, GameSettings{web_address});
            game.run_program();
        } catch (const ProgramEnd& end) {
            // The game is already destroyed here, pc is not; a FatalError from at_end still
            // reaches the outer catch.
            if (at_end) at_end();
            return {end.status, {}};
        }
    } catch (const FatalError& error) {
        RunEnd end{1, error.what()};
        try {
            host.log.trace("exit 1");
        } catch (const FatalError&) {
        }
        return end;
    }
    return {};
}

}  // namespace kav
