/*
 * Renders a contact sheet: one row of captioned screenshots per entry in the options' sheet rows,
 * written out as a single PNG. One window, sized to a sheet cell, serves all rows, while each row
 * gets its own session and engine. The headless runner steps the engine, and a hook after each
 * frame draws and captures whenever a wanted moment has come. The images are collected in memory,
 * so the window is closed before the sheet is composed.
 */
#include "app/modes.h"
#include "app/session.h"
#include "app/sheet_moments.h"
#include "engine/render/build_render_list.h"
#include "frontend/ad_overlay.h"
#include "platform/sdl/contact_sheet.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/window.h"

#include <cstdio>

namespace lm::app {

namespace {

std::string row_label(int scene) {
    return scene == 0 ? std::string("Title") : "Stage " + std::to_string(scene);
}

// Plays one scene's script at a fixed step in the window and takes the sheet's moments.
bool shoot_row(const Options& base, const SheetRowScript& script_row, const std::string& asset_dir,
               sdl::Window& window, sdl::SheetRow& row) {
    Options options = base;
    options.scene = script_row.scene;
    options.script_file = script_row.script;
    options.screenshot.reset();
    Session session(options, asset_dir);
    if (session.open() != 0) return false;
    headless::RunOptions run = session.run_options();
    const std::vector<Moment> moments = sheet_moments(*run.script, run.fps);
    row.label = row_label(script_row.scene);
    std::size_t next = 0;
    RenderList list;
    std::string error;
    Engine& engine = session.engine();
    // Captures before presenting, because a back buffer's contents need not survive the present.
    auto take = [&](Engine& e) {
        build_render_list(e, list);
        game::add_ad_overlay(session.ads().offline().overlay(), list);
        window.draw(list);
        Image shot = window.capture(error);
        window.present();
        return shot;
    };
    // One frame past the last moment, so rounding can't end the run before it: at 60 fps a last
    // moment at 12 s gives about 12.017 s. Needs at least one moment.
    run.seconds = moments.back().at + 1.0 / run.fps;
    run.after_frame = [&](Engine& e) {
        // A loop, since one frame may reach several moments. The tolerance absorbs rounding in the
        // summed time: 1.9999995 counts as 2.
        while (next < moments.size() && e.time() + 1e-6 >= moments[next].at)
            row.cells.push_back({moments[next++].caption, take(e)});
    };
    engine.load_scene(session.first_scene());
    const headless::RunResult result = headless::run(engine, run, session.trace());
    // A run that stopped early shows its last frame for the rest.
    while (next < moments.size())
        row.cells.push_back({moments[next++].caption + " (ended)", take(engine)});
    if (result.status != 0) {
        std::fprintf(stderr, "little-mason: %s: %s\n", script_row.script.c_str(),
                     result.message.c_str());
        return false;
    }
    return true;
}

} // namespace

int run_contact_sheet_mode(const Options& options, const std::string& asset_dir) {
    sdl::Window window;
    sdl::WindowOptions wo;
    wo.width = sdl::kSheetCellW;
    wo.height = sdl::kSheetCellH;
    wo.asset_dir = asset_dir;
    std::string error;
    if (!window.open(wo, error)) {
        std::fprintf(stderr, "little-mason: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    std::vector<sdl::SheetRow> rows;
    int status = 0;
    for (const SheetRowScript& script_row : options.sheet_rows) {
        sdl::SheetRow row;
        // A failed row still goes on the sheet with whatever cells it got; only the exit status
        // records the failure.
        if (!shoot_row(options, script_row, asset_dir, window, row)) status = 1;
        rows.push_back(std::move(row));
    }
    window.close();
    const Image sheet = sdl::compose_sheet("Little Mason: every scene, start to end", rows);
    if (!sdl::write_png(*options.contact_sheet, sheet, error)) {
        std::fprintf(stderr, "little-mason: %s\n", error.c_str());
        return 1;
    }
    std::printf("little-mason: wrote %s (%zu scenes)\n", options.contact_sheet->c_str(),
                rows.size());
    return status;
}

} // namespace lm::app
