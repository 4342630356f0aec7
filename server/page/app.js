// The page: builds the request form from the server's catalogue, keeps the
// text areas' colours live, sends the request, shows the answer, its
// progress and the diagram, and keeps the request in the link's fragment.
// The window's help pages come from the server too, one button each.
"use strict";

const $ = (id) => document.getElementById(id);
const TEXT_AREAS = ["automata_text", "transducer_text", "theta_text"];
const NUMBER_FIELDS = ["s_int", "n_int", "l_int", "epsilon", "dirichletT", "displacement"];
let catalogue = null;
let running = null;   // {id, timer} while a request runs
let answered = null;  // the request the answer on screen is for

function option(value, caption) {
  const item = document.createElement("option");
  item.value = String(value);
  item.textContent = caption;
  return item;
}

function fillSelect(select, entries, withNothing) {
  select.replaceChildren();
  if (withNothing) select.append(option(0, catalogue.nothingChosen));
  for (const entry of entries) select.append(option(entry.number, entry.caption));
}

function chosenQuestion() { return catalogue.questions.find((q) => q.number === Number($("question").value)); }
function chosenProperty() { return catalogue.properties.find((p) => p.number === Number($("property_type").value)); }

// The panels of the chosen question and property, as the window shows them.
function showPanels() {
  const question = chosenQuestion();
  const property = chosenProperty();
  const panels = (question ? question.panels : 0) | (question && property ? property.panels : 0);
  for (const [name, bit] of Object.entries(catalogue.panels)) {
    const panel = $("panel-" + name);
    if (panel) panel.hidden = (panels & bit) === 0;
  }
  $("property-row").hidden = !question;
  $("show-diagram").disabled = !(question && (panels & catalogue.panels.automaton) &&
                                 $("automata_text").classList.contains("valid"));
}

function offerProperties() {
  const question = chosenQuestion();
  const previous = $("property_type").value;
  const offered = question ? catalogue.properties.filter((p) => question.properties.includes(p.number)) : [];
  fillSelect($("property_type"), offered, true);
  if (offered.some((p) => String(p.number) === previous)) $("property_type").value = previous;
}

function numberOrText(text) {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  return /^-?\d+(\.\d+)?([eE][-+]?\d+)?$/.test(trimmed) ? Number(trimmed) : trimmed;
}

// The request record the form describes, fields of hidden panels left out.
function currentRequest() {
  const request = { question: Number($("question").value), property_type: Number($("property_type").value) };
  const visible = (id) => !$(id).closest("[hidden]");
  for (const id of TEXT_AREAS) if (visible(id)) request[id] = $(id).value.trim();
  for (const id of NUMBER_FIELDS) if (visible(id)) request[id] = numberOrText($(id).value);
  if (visible("fixed_type")) request.fixed_type = Number($("fixed_type").value);
  request.time_limit = numberOrText($("time_limit").value);
  return request;
}

function showAnswer(record, isError) {
  const answer = $("answer");
  answer.classList.toggle("error", isError);
  answer.classList.remove("stale");
  $("stale").hidden = true;
  if (typeof record === "string") { answer.textContent = record; return; }
  if (record.error_message !== undefined) {
    answer.classList.add("error");
    answer.textContent = "Error: " + record.error_message;
    return;
  }
  const lines = [];
  for (const [key, value] of Object.entries(record)) {
    if (key === "isSatisfied") continue;
    if (value !== null && value !== "") lines.push(String(value));
  }
  answer.textContent = lines.join("\n");
}

function markStale() {
  if (answered === null || running) return;
  const same = JSON.stringify(currentRequest()) === answered;
  $("answer").classList.toggle("stale", !same);
  $("stale").hidden = same;
}

function newId() {
  const bytes = new Uint8Array(12);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

function setRunning(isRunning) {
  $("stop").hidden = !isRunning;
  $("progress").hidden = !isRunning;
  $("submit").disabled = isRunning;
}

async function pollProgress(id, limit) {
  const reply = await fetch("/api/progress/" + id).catch(() => null);
  if (!reply || !reply.ok || !running || running.id !== id) return;
  const progress = await reply.json();
  let line = "Elapsed " + Math.floor(progress.elapsed) + " s";
  if (typeof limit === "number") line += " of the " + limit + " s limit";
  if (progress.work > 0) line += ", work done: " + progress.work.toLocaleString("en") + " steps";
  if (progress.to_draw > 0) {
    line += ", " + progress.drawn.toLocaleString("en") + " of " + progress.to_draw.toLocaleString("en") + " words drawn";
  }
  $("progress").textContent = line;
}

async function post(path, request, id) {
  return fetch(path, { method: "POST", headers: { "Content-Type": "application/json", "X-Request-Id": id },
                       body: JSON.stringify(request) });
}

async function submit() {
  if (running) return;
  const request = currentRequest();
  const id = newId();
  running = { id, timer: setInterval(() => pollProgress(id, request.time_limit), 250) };
  setRunning(true);
  $("progress").textContent = "Elapsed 0 s";
  showAnswer("Calculating... this may take a while", false);
  $("diagram-panel").hidden = true;
  try {
    const reply = await post("/api/answer", request, id);
    const body = await reply.json().catch(() => ({ error_message: "The server gave no usable answer." }));
    showAnswer(body, !reply.ok);
    answered = JSON.stringify(request);
  } catch (failure) {
    showAnswer({ error_message: "The server cannot be reached." }, true);
  } finally {
    clearInterval(running.timer);
    running = null;
    setRunning(false);
  }
}

async function showDiagram() {
  const request = currentRequest();
  const panel = $("diagram-panel");
  panel.hidden = false;
  $("diagram-error").hidden = true;
  const reply = await post("/api/diagram", request, newId()).catch(() => null);
  if (reply && reply.ok && reply.headers.get("Content-Type").startsWith("image/svg+xml")) {
    const old = $("diagram").src;
    $("diagram").src = URL.createObjectURL(await reply.blob());
    $("diagram").hidden = false;
    if (old.startsWith("blob:")) URL.revokeObjectURL(old);
    return;
  }
  const body = reply ? await reply.json().catch(() => ({})) : {};
  $("diagram").hidden = true;
  $("diagram-error").textContent = "Error: " + (body.error_message || "The diagram could not be drawn.");
  $("diagram-error").hidden = false;
}

// The colours of the text areas, as the server judges their forms.
let checkTimer = 0;
function scheduleCheck() {
  clearTimeout(checkTimer);
  checkTimer = setTimeout(async () => {
    const texts = {};
    for (const id of TEXT_AREAS) texts[id] = $(id).value;
    const reply = await fetch("/api/check", { method: "POST", body: JSON.stringify(texts) }).catch(() => null);
    if (!reply || !reply.ok) return;
    const verdicts = await reply.json();
    for (const id of TEXT_AREAS) $(id).classList.toggle("valid", verdicts[id] === true);
    showPanels();
  }, 150);
}

function loadFile(input, area) {
  const file = input.files[0];
  if (!file) return;
  file.text().then((text) => {
    if (text.includes("\u0000") || text.includes("\uFFFD")) {
      area.value = "Error: Not a text file.";
      area.classList.add("bad");
    } else {
      area.value = text.replace(/\r\n?/g, "\n");
      area.classList.remove("bad");
    }
    changed();
  });
  input.value = "";
}

function shareLink() {
  return location.pathname + "#" + encodeURIComponent(JSON.stringify(currentRequest()));
}

function changed() {
  $("share").href = shareLink();
  scheduleCheck();
  markStale();
}

// A request from the link's fragment (never sent anywhere by itself).
function loadFromFragment() {
  if (location.hash.length < 2) return;
  let request;
  try { request = JSON.parse(decodeURIComponent(location.hash.slice(1))); } catch { return; }
  if (typeof request !== "object" || request === null) return;
  if (request.question !== undefined) $("question").value = String(request.question);
  offerProperties();
  if (request.property_type !== undefined) $("property_type").value = String(request.property_type);
  if (request.fixed_type !== undefined) $("fixed_type").value = String(request.fixed_type);
  for (const id of TEXT_AREAS.concat(NUMBER_FIELDS, ["time_limit"])) {
    if (request[id] !== undefined && request[id] !== null) $(id).value = String(request[id]);
  }
}

// The help pages: a button each beside Home; a page replaces the form while
// it is shown, as in the window.
let help = null;

async function loadHelp() {
  const reply = await fetch("/api/help").catch(() => null);
  if (!reply || !reply.ok) return;
  help = await reply.json();
  for (const page of help.pages) {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.page = String(page.number);
    button.setAttribute("aria-pressed", "false");
    button.textContent = page.title;
    $("pages").append(button);
  }
}

// The text, with the address of the format's description made a link.
function appendText(element, text) {
  const pieces = text.split(help.formatDocument);
  pieces.forEach((piece, index) => {
    if (index > 0) {
      const link = document.createElement("a");
      link.href = help.formatDocument;
      link.target = "_blank";
      link.rel = "noopener noreferrer";
      link.textContent = new URL(help.formatDocument, location.href).href;
      element.append(link);
    }
    element.append(piece);
  });
}

function showPage(number) {
  const page = help ? help.pages.find((p) => p.number === number) : undefined;
  $("home").hidden = page !== undefined;
  $("help-page").hidden = page === undefined;
  for (const button of $("pages").querySelectorAll("button")) {
    button.setAttribute("aria-pressed", String(Number(button.dataset.page) === (page ? number : 1)));
  }
  if (!page) return;
  $("help-title").textContent = page.title;
  const body = $("help-body");
  body.replaceChildren();
  const main = document.createElement("p");
  main.style.gridColumn = "1 / span 2";
  appendText(main, page.main);
  body.append(main);
  for (const label of page.labels) {
    const item = document.createElement(label.example ? "pre" : "p");
    item.textContent = label.text;
    if (label.centred) item.className = "centred";
    // Row 1 of the grid holds the main text; prose spans both columns.
    item.style.gridRow = String(label.row + 1);
    item.style.gridColumn = label.example ? String(label.column + 1) : "1 / span 2";
    body.append(item);
  }
}

async function start() {
  catalogue = await (await fetch("/api/catalogue")).json();
  fillSelect($("question"), catalogue.questions, true);
  fillSelect($("fixed_type"), catalogue.fixedKinds, false);
  const start = catalogue.startingValues;
  $("fixed_type").value = String(start.fixed_type);
  for (const id of ["epsilon", "dirichletT", "displacement", "time_limit"]) $(id).value = String(start[id]);
  offerProperties();
  loadFromFragment();
  showPanels();
  changed();

  $("question").addEventListener("change", () => { offerProperties(); showPanels(); changed(); });
  $("property_type").addEventListener("change", () => { showPanels(); changed(); });
  $("request").addEventListener("input", changed);
  $("request").addEventListener("change", changed);
  $("request").addEventListener("submit", (event) => { event.preventDefault(); submit(); });
  document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) { event.preventDefault(); submit(); }
    if (event.key === "Escape" && running) $("stop").click();
  });
  $("stop").addEventListener("click", () => {
    if (running) fetch("/api/answer/" + running.id, { method: "DELETE" });
  });
  $("show-diagram").addEventListener("click", showDiagram);
  $("pages").addEventListener("click", (event) => {
    const button = event.target.closest("button[data-page]");
    if (button) showPage(Number(button.dataset.page));
  });
  for (const [input, area] of [["automaton-file", "automata_text"], ["transducer-file", "transducer_text"],
                               ["theta-file", "theta_text"]]) {
    $(input).addEventListener("change", () => loadFile($(input), $(area)));
  }
  window.addEventListener("hashchange", () => { loadFromFragment(); showPanels(); changed(); });
  await loadHelp();
}

start();
