/*
 * Hands each tone and silence straight to the page's audio functions, queueing nothing here.
 */
#include "host/speaker/web_speaker.h"

#include "host/browser/browser.h"

namespace kav {

void WebSpeaker::tone(int hz, double start, double end) { kav_tone(hz, start, end); }
void WebSpeaker::silence(double at) { kav_silence(at); }

}  // namespace kav
