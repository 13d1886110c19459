#pragma once
// The functions of hopsa_web.js (the browser side of this backend), as C++
// sees them. Strings handed back as `char*` were malloc'd by the JS side and
// are freed by the caller (see TakeJsString).
#include <cstdint>
#include <string>

extern "C" {
void hopsa_web_init();
double hopsa_web_frame_time();
int hopsa_web_hidden_serial();
void hopsa_web_resize(float* outW, float* outH);
int hopsa_web_poll_events(double* buf, int max);
char* hopsa_web_take_text();
void hopsa_web_scene(const char* name);
void hopsa_web_first_frame();
void hopsa_web_frame_begin();
void hopsa_web_frame_end();
void hopsa_web_log(int level, const char* text);
void hopsa_web_trace(const char* line);
char* hopsa_web_query();
int hopsa_web_prefers_reduced_motion();
int hopsa_web_coarse_pointer();

int hopsa_gfx_known(int id);
int hopsa_gfx_failed(int id);
void hopsa_gfx_register(int id, const char* path);
// Draws the canvas's part of a frame: `count` numbers, each command its kind
// and fields (WebRenderer.cpp writes them): clear (transparent or not, r, g,
// b), sprite (id, x, y, w, h, turn, r, g, b, a, flip), fill (x, y, w, h, r, g,
// b, a), text (its bytes' address and length, x, y, w, h, size, r, g, b, a,
// align, bold). Only what differs from the frame drawn before is drawn again.
void hopsa_gfx_frame(const float* commands, int count);
void hopsa_gfx_measure(const char* text, float size, int bold, float* outW, float* outH);
// The page's backdrop under the canvas: element `index` shows sprite `id`'s
// picture tinted (r, g, b) in the rectangle (canvas pixels) at `alpha`, over
// the elements of lower `z`; 1 shown (or loading), 2 when the picture cannot
// be loaded. hopsa_gfx_backdrop_hide hides one.
int hopsa_gfx_backdrop(int index, int z, int id, float x, float y, float w, float h, float alpha, int flip, float r,
                       float g, float b);
void hopsa_gfx_backdrop_hide(int index);
// Ends the backdrop: elements from `count` on are hidden; with `on` the
// backdrop shows under the canvas in colour (r, g, b), else it is hidden.
void hopsa_gfx_backdrop_end(int count, int on, float r, float g, float b);
// Counts pictures that finished loading (or failed): a frame drawn before one
// did may show less than the same frame drawn now.
int hopsa_gfx_loaded_serial();

int hopsa_audio_available();
int hopsa_audio_register(int id, const char* path);
int hopsa_audio_known(int id);
int hopsa_audio_play(int id, float volume, int loop);
// As hopsa_audio_play, started `delay` seconds from now on the audio clock.
int hopsa_audio_play_in(int id, float volume, int loop, double delay);
void hopsa_audio_stop(int voice);
void hopsa_audio_volume(int voice, float volume);
void hopsa_audio_master(float volume);
double hopsa_audio_output_latency();

void hopsa_http_post(int id, const char* url, const char* body, int bodyLen, const char* headerName,
                     const char* headerValue, double timeoutMs, double maxBytes, int keepalive);
int hopsa_http_take(int* outTransport, int* outStatus, char** outError, char** outBody, int* outBodyLen);

char* hopsa_prefs_get(const char* key);
int hopsa_prefs_set(const char* key, const char* value);
void hopsa_prefs_delete(const char* key);
void hopsa_prefs_clear(const char* prefix);

int hopsa_gzip_available();
int hopsa_gzip(const char* data, int len, char** outPtr, int* outLen);
int hopsa_gunzip(const char* data, int len, double maxBytes, char** outPtr, int* outLen);

void hopsa_open_url(const char* url);

int hopsa_page_available();
void hopsa_page_send(const char* name, const char* payload);
char* hopsa_page_query(const char* name);
int hopsa_page_take(char** outName, char** outPayload);
}

namespace hopsa::web {

// The text of a string the JS side allocated, which is freed here.
std::string TakeJsString(char* p);
std::string TakeJsBytes(char* p, int length);

}  // namespace hopsa::web
