.pragma library

// The pure rules of the play-together dialog: what counts as a port, which
// action may run and which answers are still wanted.

const actions = ["host", "join", "detect", "test", "stop"]

function validPort(text) {
    const value = String(text === undefined || text === null ? "" : text)
    if (!/^[0-9]{1,5}$/.test(value))
        return false
    const number = Number(value)
    return number >= 1 && number <= 65535
}

// The number sent for the port field: "00080" is 80, an empty field 0.
function portNumber(text) {
    const value = String(text === undefined || text === null ? "" : text)
    if (!/^[0-9]{1,5}$/.test(value))
        return 0
    return Number(value)
}

function trimmedCode(text) {
    return String(text === undefined || text === null ? "" : text).trim()
}

function active(session) {
    return !!session && session.active === true
}

// The reason an action is refused, or "" when it may run. The order matters:
// the first test that fails decides, and a refusal shows nothing.
function refusal(state, action) {
    if (state.busy || state.storeBusy)
        return "busy"
    if (action === "host" || action === "join") {
        if (state.accountId === "")
            return "signedOut"
        if (state.transitioning)
            return "transition"
        if (active(state.session))
            return "active"
    }
    if (action === "host" && !validPort(state.port))
        return "port"
    if (action === "join" && trimmedCode(state.code) === "")
        return "code"
    if ((action === "test" || action === "stop") && !active(state.session))
        return "inactive"
    if (action === "test" && state.session.role !== "host")
        return "role"
    if (actions.indexOf(action) < 0)
        return "unknown"
    return ""
}

// The primary button of the setup side follows the same rules as the action.
function primaryEnabled(state) {
    if (state.busy || state.transitioning || state.accountId === "")
        return false
    return state.tab === "guest" ? trimmedCode(state.code) !== "" : validPort(state.port)
}

function actionWanted(epoch, accountId, expected, owner) {
    return epoch === expected && accountId === owner
}

function playerLimit(session) {
    const count = session ? Number(session.maxPlayers) : 0
    return count > 0 ? count : 15
}

function worldText(label, world) {
    const head = label + " " + String(world.port)
    return world.version !== undefined && world.version !== null && String(world.version) !== ""
            ? head + " — " + String(world.version) : head
}

// The state object of the replay fixture for the capture name, {} if none.
function replayState(fixture, name) {
    if (!fixture || typeof fixture !== "object" || !fixture.states || typeof fixture.states !== "object")
        return {}
    const state = fixture.states[name]
    return state && typeof state === "object" ? state : {}
}
