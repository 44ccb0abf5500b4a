"use strict";
// Ready once the page has its channel to the bridge, as the editor's page;
// the time since the navigation began is kept for the benchmark.
performance.mark("qm-script-run");
cockpit.transport.wait(() => {
    performance.mark("qm-transport");
    window.qmReadyAt = performance.now();
    document.body.classList.add("qm-ready");
});
