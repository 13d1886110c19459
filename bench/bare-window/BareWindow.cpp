// A bare SDL window that clears and presents at a fixed rate, opened the way
// the game opens its own (accelerated with vsync, else SDL's software
// renderer; SDL_RENDER_DRIVER chooses as for the game). bench/idle-cpu holds
// the game's CPU time against this one's.
//   hopsa_bare_window [--fps 60] [--seconds 10]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  double fps = 60, seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--fps")) fps = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  long frames = 0;
  bool quit = false;
  while (!quit) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (static_cast<double>(frameStart - start) / freq >= seconds) break;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    SDL_SetRenderDrawColor(renderer, 140, 200, 240, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    ++frames;
    // Paced like the game's loop: the rest of the frame slept out a millisecond at a time.
    const double end = static_cast<double>(frameStart) / freq + 1.0 / fps;
    while (end - static_cast<double>(SDL_GetPerformanceCounter()) / freq > 0.001) {
      SDL_Delay(1);
      SDL_PumpEvents();
    }
  }
  const double ran = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
  std::printf("bare window: renderer %s, %.1f presents/s\n", info.name ? info.name : "?", frames / ran);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
