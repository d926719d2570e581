.pragma library

// Shapes of the values the core sends, shared by the store's scripts.

// Lists from the core arrive as sequence wrappers, which Array.isArray does not
// recognise; both kinds count as lists here.
function isList(value) {
    return value instanceof Array || Array.isArray(value)
}

function isMap(value) {
    return value !== null && typeof value === "object" && !isList(value)
}

function toList(value) {
    return isList(value) ? Array.prototype.slice.call(value) : []
}

// The value as it is. A binding that reads a var through a script call gets
// the value itself; a compiled one would copy every record on the way.
function same(value) {
    return value
}
