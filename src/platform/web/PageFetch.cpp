/*
 * Runs the page's HTTP GETs through the browser's fetch without blocking the game. A start puts an
 * entry in a table on the page's side and returns its id at once; the download then fills that
 * entry between frames. The C++ side polls by id until the entry is done, which hands over the
 * answer and removes the entry, or cancels it. Each path of the download ends in one helper that
 * stops the timer and sets the error, where an empty error means success.
 */
#include "platform/web/PageFetch.h"

#include <emscripten.h>

#include <cstdlib>

namespace sg::pagefetch {

namespace {

// The fetches on their way live in Module.sgFetches: id -> { done, ok, status, body, error }.
// clang-format off
EM_JS(int, pageFetchStart, (const char* url, int timeoutMs, int maxBytes), {
    const fetches = Module.sgFetches || (Module.sgFetches = { next: 1, all: new Map() });
    const id = fetches.next++;
    const entry = { done: false, ok: false, status: 0, body: null, error: "",
                    stop: new AbortController(), why: "" };
    fetches.all.set(id, entry);
    const address = UTF8ToString(url);
    const timer = setTimeout(() => {
        entry.why = "timed out after " + timeoutMs + " ms";
        entry.stop.abort();
    }, timeoutMs);
    const finish = (error) => {
        clearTimeout(timer);
        entry.error = error;
        entry.ok = error === "";
        if (!entry.ok) entry.body = null;
        entry.done = true;
    };
    const tooLong = "answer longer than " + maxBytes + " bytes";
    (async () => {
        let target;
        try {
            // A relative address is resolved against the page's own; an absolute one keeps its own
            // host.
            target = new URL(address, document.baseURI);
        } catch (e) {
            return finish("not an address");
        }
        if (target.protocol !== "http:" && target.protocol !== "https:")
            return finish("not an http or https address");
        const r = await fetch(target.href, { signal: entry.stop.signal, redirect: "manual",
                                             cache: "no-store", credentials: "omit" });
        entry.status = r.status;
        if (r.type === "opaqueredirect") return finish("a redirect (not followed)");
        if (r.status !== 200) return finish("HTTP status " + r.status);
        if (Number(r.headers.get("Content-Length")) > maxBytes) {
            // Refuses an announced length before reading the body. A missing header counts as 0
            // and passes here, so the running count below has to enforce the limit too.
            entry.stop.abort();
            return finish(tooLong);
        }
        const reader = r.body.getReader();
        const parts = [];
        let size = 0;
        for (;;) {
            const part = await reader.read();
            if (part.done) break;
            size += part.value.length;
            // Checked before the part is kept: with a limit of 1000, parts of 600 and 400 bytes
            // pass, while 600 and 500 make 1100 and stop the transfer.
            if (size > maxBytes) {
                entry.stop.abort();
                return finish(tooLong);
            }
            parts.push(part.value);
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const p of parts) {
            body.set(p, at);
            at += p.length;
        }
        entry.body = body;
        finish("");
    })().catch((e) => finish(entry.why || ("no answer (" + ((e && e.message) || e) + ")")));
    return id;
});
// Returns -1 for an unknown id, 0 while the fetch runs, 1 for success and 2 for failure. The
// outputs are written only for 1 and 2, and the entry is removed then, so a second take of the
// same id gives -1.
EM_JS(int, pageFetchTake, (int id, int* status, char** body, int* size, char* error, int errorSize), {
    const entry = Module.sgFetches && Module.sgFetches.all.get(id);
    if (!entry) return -1;
    if (!entry.done) return 0;
    Module.sgFetches.all.delete(id);
    stringToUTF8(entry.error, error, errorSize);
    HEAP32[status >> 2] = entry.status;
    if (entry.body) {
        // The caller owns this block and must free it. The extra byte keeps the size above zero
        // when the body is empty.
        const at = _malloc(entry.body.length + 1);
        HEAPU8.set(entry.body, at);
        HEAP32[body >> 2] = at;
        HEAP32[size >> 2] = entry.body.length;
    }
    return entry.ok ? 1 : 2;
});
EM_JS(void, pageFetchCancel, (int id), {
    const entry = Module.sgFetches && Module.sgFetches.all.get(id);
    if (!entry) return;
    entry.why = "stopped: the game is closing";
    entry.stop.abort();
    Module.sgFetches.all.delete(id);
});
// clang-format on

}  // namespace

// The address is decoded before this call returns, so the string need not outlive it.
int start(const std::string& url, const HttpGetOptions& options) {
    return pageFetchStart(url.c_str(), static_cast<int>(options.timeoutMs),
                          static_cast<int>(options.maxBytes));
}

bool take(int id, HttpGetResult& result) {
    int status = 0, size = 0;
    char* body = nullptr;
    char error[256] = {};
    const int state = pageFetchTake(id, &status, &body, &size, error, sizeof error);
    if (state == 0) return false;
    // Clears what an earlier use left in the result; while the fetch is still running, the result
    // is not touched.
    result = {};
    // An id already taken or cancelled counts as finished with an error, so a polling caller does
    // not wait forever.
    if (state < 0) {
        result.error = "no such fetch";
        return true;
    }
    result.ok = state == 1;
    result.status = status;
    result.error = error;
    if (body) {
        if (result.ok) result.body.assign(body, static_cast<size_t>(size));
        std::free(body);
    }
    return true;
}

void cancel(int id) {
    pageFetchCancel(id);
}

}  // namespace sg::pagefetch
