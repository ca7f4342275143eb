// The yardstick for the game's launch: a bare SDL window with the game's own
// window and renderer settings, one black frame shown, then the end.
// Timed side by side with `dino-adventure --run-for 0` (the game's launch to
// its first frame), both as whole processes; each also prints when its first
// frame was shown (`--frame-stats` for the game).
#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace {
const auto programStart = std::chrono::steady_clock::now();
}

int main(int, char**) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("Dino Adventure", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("bare window: the first frame was shown %.0f ms after the program started\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count());
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    return 0;
}
