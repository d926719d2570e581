.pragma library

// Roads of one run share the home's catalogue: a project is added or replaced,
// the others stay.
function addProject(home, project) {
    const known = home.readJson("core/catalog/modrinth.json")
    // The home's reader hands lists over as sequences, not arrays.
    const projects = known && known.projects && known.projects.length !== undefined
                     ? Array.from(known.projects).filter(p => p.project_id !== project.project_id) : []
    projects.push(project)
    return home.writeText("core/catalog/modrinth.json", JSON.stringify({ projects: projects }))
}
