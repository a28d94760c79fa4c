// The movie control's page: one Ruffle player filling the page, driven by the host through
// the functions of `korvello`, reporting back through console lines the host reads.
"use strict";

// This web engine's fetch() refuses schemes of the program's own (only newer engines let a
// scheme allow it), while XMLHttpRequest serves them. Ruffle fetches its WebAssembly and the
// movies, so requests to the player's own scheme go through XMLHttpRequest; any other request
// keeps the engine's fetch (and meets the request blocker).
(() => {
    const engineFetch = window.fetch.bind(window);
    window.fetch = (input, init) => {
        const url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
        if (url.protocol !== "korvello-flash:")
            return engineFetch(input, init);
        return new Promise((resolve, reject) => {
            const xhr = new XMLHttpRequest();
            xhr.open("GET", url.href);
            xhr.responseType = "arraybuffer";
            xhr.onload = () => {
                const type = xhr.getResponseHeader("Content-Type") || "application/octet-stream";
                resolve(new Response(xhr.response, {
                    status: xhr.status || 200,
                    headers: { "Content-Type": type },
                }));
            };
            xhr.onerror = () => reject(new TypeError("Failed to fetch " + url.href));
            xhr.send();
        });
    };
})();

const korvello = (() => {
    const tag = "korvello-flash:";
    let player = null;
    let playing = true;
    let config = {};

    function report(event, fields) {
        console.info(tag + JSON.stringify(Object.assign({ event: event }, fields || {})));
    }

    function api() {
        return player && typeof player.ruffle === "function" ? player.ruffle() : player;
    }

    // Ruffle shows a big play button over a paused movie; the control's own Stop shows none.
    function hidePlayButton() {
        const button = player && player.shadowRoot && player.shadowRoot.getElementById("play-button");
        if (button)
            button.style.display = "none";
    }

    function applyPlaying() {
        const p = api();
        if (!p)
            return;
        if (playing) {
            p.resume();
        } else {
            p.suspend();
            hidePlayButton();
        }
    }

    function makePlayer() {
        const ruffle = window.RufflePlayer && window.RufflePlayer.newest();
        if (!ruffle)
            throw new Error("Ruffle did not load");
        const element = ruffle.createPlayer();
        element.addEventListener("loadedmetadata", () => {
            const frameRate = api().metadata ? api().metadata.frameRate : 0;
            if (playing) {
                applyPlaying();
            } else {
                // Stopped before anything was drawn: let the movie draw its first frame, so the
                // control shows its first picture rather than an empty area.
                api().resume();
                setTimeout(() => requestAnimationFrame(applyPlaying), 500 / (frameRate || 12));
            }
            report("loaded", { frameRate: frameRate });
        });
        const onCommand = (command, args) => {
            report("fscommand", { command: String(command), args: String(args) });
            return true;
        };
        if (typeof element.ruffle === "function")
            element.ruffle().addFSCommandHandler(onCommand);
        else
            element.onFSCommand = onCommand;
        document.getElementById("stage").appendChild(element);
        return element;
    }

    return {
        // The control's persisted state: window mode, quality, scale mode, background "RRGGBB".
        configure(state) {
            config = state;
            if (state.backgroundColor)
                document.body.style.background = "#" + state.backgroundColor;
        },
        load(url) {
            playing = true;  // a new movie starts by itself
            try {
                if (player)
                    player.remove();
                player = makePlayer();
                const options = {
                    url: url,
                    autoplay: "on",
                    unmuteOverlay: "hidden",
                    splashScreen: false,
                    letterbox: "off",
                    contextMenu: "off",
                    // Without these Ruffle drops FSCommand, the only way a movie of this age
                    // talks to its host. The movies are the program's own, and the page has no
                    // network whatever a movie asks: the host blocks every request.
                    allowScriptAccess: true,
                    allowNetworking: "all",
                    openUrlMode: "deny",
                    upgradeToHttps: false,
                    warnOnUnsupportedContent: false,
                    showSwfDownload: false,
                    logLevel: "error",
                    publicPath: new URL("ruffle/", document.baseURI).href,
                    wmode: (config.windowMode || "window").toLowerCase(),
                    quality: (config.quality || "high").toLowerCase(),
                    scale: (config.scaleMode || "showAll").toLowerCase(),
                };
                if (config.backgroundColor)
                    options.backgroundColor = "#" + config.backgroundColor;
                api().load(options).catch(error => report("error", { message: String(error) }));
            } catch (error) {
                report("error", { message: String(error) });
            }
        },
        play() {
            playing = true;
            applyPlaying();
        },
        pause() {
            playing = false;
            applyPlaying();
        },
        isPlaying() {
            const p = api();
            return !!(p && p.isPlaying);
        },
    };
})();

window.addEventListener("error", event => {
    console.info("korvello-flash:" + JSON.stringify({ event: "error", message: String(event.message) }));
});
window.addEventListener("load", () => {
    console.info("korvello-flash:" + JSON.stringify({ event: "ready" }));
});
