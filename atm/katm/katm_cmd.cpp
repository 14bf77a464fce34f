// The tool framework object lives here.
